#pragma once
// Configuration files (".qdf"): the current version is the 679 record bytes;
// four older versions are read too. Load and save take the file name in
// `name` and return true on failure, with the message in `name`.

#include "model/ConfigRecord.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

// Loads into ConfigRecord. An empty name asks with the open dialog. On
// failure ConfigRecord is unchanged.
bool LoadConfigFile(QString& name);

// The record in the bytes of a configuration file of any version, as
// LoadConfigFile reads it; nothing when size and magic do not agree (a
// damaged file).
std::optional<TConfigRecord> ConfigFromFileBytes(const QByteArray& data);

// Writes ConfigRecord as it stands. An empty name asks with the save dialog.
// An existing file is replaced only once the whole record is written.
bool SaveConfigFile(QString& name);

// The filter of the configuration dialogs; configuration files are entry 2.
extern const char* const ConfigDialogFilter;

// Where a file of an older version (622, 600 or 588 bytes) keeps each field
// it has; empty for any other size.
struct TOlderFieldPlace {
    TConfigField field;
    int offset;
};
std::span<const TOlderFieldPlace> OlderFileLayout(int fileSize);
