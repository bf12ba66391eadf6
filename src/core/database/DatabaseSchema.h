#pragma once

#include "core/database/Sqlite.h"

#include <QString>

// The versioned schema of the local store and the queue's own table.
namespace DatabaseSchema {

// Creates every versioned table and index of the current version.
void create(sqlite::Database &db);

// Brings a file of an older version up to date, one version at a time.
// Only the back-fill of the sale dates aborts; other failures are reported
// on the console and skipped.
void upgrade(sqlite::Database &db, int oldVersion);

// The queue's table and indexes; safe to run on any file at any time.
void createQueueTable(sqlite::Database &db);

} // namespace DatabaseSchema
