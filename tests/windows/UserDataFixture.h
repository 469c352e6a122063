#pragma once
// A user-data folder on drive C (C:\Corvanta\) for the windows that keep
// the user's identity: the settings file Dravik.ini, read back from disk,
// and (for the user-information form) a real user table made by the
// content builder. Screen, date, folders and the application object are
// put back after each test.
#include "support/TempDir.h"

#include "platform/sysdate/SysDate.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/TestHooks.h"
#include "platform/winpath/WinPath.h"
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

class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = {UserDataFolder, VideoFolder, UserTableFound};
        QDir().mkpath(folder());
        winpath::SetDriveMap({{'C', dir.file(QStringLiteral("c"))}});
        UserDataFolder = "C:\\Corvanta\\";
        UserTableFound = true;
        VideoFolder = std::string(CORVANTA_BINARY_DIR) + "/content/Video/";
        InstallIniPathResolver();
        SetCurrentDateForTests(Today);
        vcl::testing::ResetApplication();
        Application->SetOnException([this](QObject*, Exception& e) { errors.push_back(e.Message()); });
        vcl::testing::SetScreenSize(800, 600);
        InitMiscUtil();
    }
    void TearDown() override
    {
        delete IniData;
        IniData = nullptr;
        UserDataFolder = saved.users;
        VideoFolder = saved.video;
        UserTableFound = saved.found;
        vcl::SetIniPathResolver(nullptr);
        winpath::ReloadSettings();
        SetCurrentDateForTests(BadDate);
        vcl::testing::ResetApplication();
    }

    QString folder() const { return dir.file(QStringLiteral("c/Corvanta")); }
    QString settingsFile() const { return folder() + QStringLiteral("/Dravik.ini"); }

    void WriteSettings(const std::string& first, const std::string& middle, const std::string& last,
                       const std::string& dateOfBirth)
    {
        dir.write(QStringLiteral("c/Corvanta/Dravik.ini"),
                  "[Corvanta]\r\nFirstName=" + first + "\r\nMiddleName=" + middle + "\r\nLastName=" + last +
                      "\r\nDateOfBirth=" + dateOfBirth + "\r\n");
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

    testsupport::TempDir dir;
    struct {
        std::string users, video;
        bool found;
    } saved;
    std::vector<std::string> errors;
};

}  // namespace userdata
