// Headers nearly every source includes, compiled once per target family
// (see cmake/TesokaPrecompiled.cmake).
#pragma once

#include <QtCore>
#include <QtGui>
#include <QtNetwork>
#include <QtWidgets>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>
