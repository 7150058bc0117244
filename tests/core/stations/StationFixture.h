#pragma once
// The fixture catalogue (data/catalogue.sql) built into a temporary database and opened.
#include "core/stations/InstallationDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnsize {

class StationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QFile sql(QStringLiteral(TARNSIZE_SOURCE_DIR "/tests/core/stations/data/catalogue.sql"));
        ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
        const QString path = dir.filePath(QStringLiteral("Sizing.db"));
        ASSERT_FALSE(InstallationDatabase::Create(path, QString::fromUtf8(sql.readAll())).has_value());
        ASSERT_FALSE(database.open(path).has_value());
    }
    QTemporaryDir dir;
    InstallationDatabase database;
};

} // namespace tarnsize
