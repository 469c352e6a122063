#pragma once
// A user-data folder on drive C (C:\Corvanta\) for the windows that keep
// the user's identity: the settings file Dravik.ini, read back from disk,
// and (for the user-information form) a real user table made by the
// content builder. The program's state is put back after each test by
// the shared program fixture.
#include "support/program/ProgramState.h"

#include "platform/base/IniFiles.h"
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"
#include "storage/MiscUtil.h"
#include "storage/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace userdata {

class UserDataTest : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        MapDrives();
        UserDataFolder = "C:\\Corvanta\\";
        UserTableFound = true;
        VideoFolder = std::string(CORVANTA_BINARY_DIR) + "/content/Video/";
        InstallIniPathResolver();
        SetCurrentDateForTests(Today);
        vcl::testing::SetScreenSize(800, 600);
        InitMiscUtil();
    }

    QString folder() const { return root.file(QStringLiteral("c/Corvanta")); }
    QString settingsFile() const { return folder() + QStringLiteral("/Dravik.ini"); }

    void WriteSettings(const std::string& first, const std::string& middle, const std::string& last,
                       const std::string& dateOfBirth)
    {
        WriteSettingsFile(first, middle, last, dateOfBirth);
        // An old time, so that a rewrite shows.
        QFile f(settingsFile());
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    }
    // The settings object as the program makes it at start-up.
    void LoadSettings()
    {
        delete IniData;
        IniData = new TIniFileData;
    }
    bool SettingsRewritten() const
    {
        return QFileInfo(settingsFile()).lastModified().date().year() != 2001;
    }
    // The settings file's values as a fresh reader finds them on disk.
    std::string Stored(const char* key) const
    {
        return TIniFile(settingsFile().toStdString()).ReadString("Corvanta", key, "<none>");
    }

    // What a person does: replaces a field's entry by typing, then leaves.
    static void Type(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    static TDayNumber Date(int day, int month, int year) { return DMYtoStDate(day, month, year, 1910); }

    inline static const TDayNumber Today = DMYtoStDate(28, 2, 2001, 1910);
};

}  // namespace userdata
