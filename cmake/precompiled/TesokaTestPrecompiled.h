// The app's precompiled headers plus the test framework, for the test support
// library and every test, tool and benchmark that links it.
#pragma once

#include "TesokaPrecompiled.h"

#include <QtTest>
