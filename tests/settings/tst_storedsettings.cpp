#include "settings/keephistory.h"
#include "settings/storedsettings.h"

#include "testsupport.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using formulas::testing::TemporaryFolder;
using formulas::testing::writeBytes;

// The environment a settings file is looked for in, set for one case and put back after.
class Environment
{
public:
    Environment(const char *name, const std::string &value) : m_name(name)
    {
        if (const char *old = getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~Environment()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

private:
    const char *m_name;
    std::optional<std::string> m_old;
};

// What the History window reads through QSettings, in a process of its own: QSettings finds
// its folders once in a process, from the environment it then has.
bool keepThroughQSettings()
{
    const pid_t child = fork();
    if (child == 0) {
        const bool keep = QSettings(QStringLiteral("Quorvane"), QStringLiteral("Quorvane"))
                              .value(QString::fromLatin1(historysettings::kKeepKey), true)
                              .toBool();
        _exit(keep ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace

// Whatever the file holds, the console reads the switch as the window does: what QSettings
// writes, and what a hand may have written.
TEST(StoredSettings, ReadTheSwitchAsQSettingsDoes)
{
    const char *contents[] = {
        "[History]\nKeepBetweenRuns=false\n",
        "[History]\nKeepBetweenRuns=true\n",
        "[History]\r\nKeepBetweenRuns=false\r\n",
        "\xEF\xBB\xBF[History]\nKeepBetweenRuns=false\n",
        "[History]\n  KeepBetweenRuns  =  FALSE  \n",
        "[History]\nKeepBetweenRuns=0\n",
        "[History]\nKeepBetweenRuns=1\n",
        "[History]\nKeepBetweenRuns=no\n",
        "[History]\nKeepBetweenRuns=\n",
        "[History]\nKeepBetweenRuns=\"false\"\n",
        "[History]\nKeepBetweenRuns=\" false\"\n",
        "[History]\nKeepBetweenRuns=false ; off for now\n",
        "[History]\nKeepBetweenRuns=false, true\n",
        "[History]\nKeepBetweenRuns=@Invalid()\n",
        "[History]\nKeepBetweenRuns=@@false\n",
        "[History]\nKeepBetweenRuns=false\nKeepBetweenRuns=true\n",
        "[History]\nKeepBetweenRuns=true\n[History]\nKeepBetweenRuns=false\n",
        "[History]\n; KeepBetweenRuns=true\n# KeepBetweenRuns=true\nKeepBetweenRuns=false\n",
        "# [History]\nKeepBetweenRuns=false\n",
        "[history]\nKeepBetweenRuns=false\n",
        "[History]\nkeepbetweenruns=false\n",
        "[History]\nKeepBetweenRuns\n",
        "[General]\nHistory\\KeepBetweenRuns=false\n",
        "[General]\nHistory/KeepBetweenRuns=false\n",
        "History/KeepBetweenRuns=false\n",
        "KeepBetweenRuns=false\n",
        "[Window]\nKeepBetweenRuns=false\n",
        "",
    };
    for (const char *content : contents) {
        TemporaryFolder folder;
        std::filesystem::create_directories(folder.path() / "Quorvane");
        writeBytes(folder.path() / "Quorvane" / "Quorvane.conf", content);
        Environment config("XDG_CONFIG_HOME", folder.path().string());
        Environment system("XDG_CONFIG_DIRS", (folder.path() / "none").string());
        EXPECT_EQ(historysettings::keepHistoryBetweenRuns(), keepThroughQSettings()) << content;
    }
}

// The files are looked in as QSettings looks in them: the application's before the
// organisation's, the user's before the system's, the first that holds the key deciding.
TEST(StoredSettings, LookInTheFilesQSettingsLooksIn)
{
    struct Case
    {
        const char *file;
        const char *content;
    } cases[] = {
        {"user/Quorvane.conf", "[History]\nKeepBetweenRuns=false\n"},
        {"system1/Quorvane/Quorvane.conf", "[History]\nKeepBetweenRuns=false\n"},
        {"system2/Quorvane/Quorvane.conf", "[History]\nKeepBetweenRuns=false\n"},
        {"system2/Quorvane.conf", "[History]\nKeepBetweenRuns=false\n"},
        {"user/Quorvane/Quorvane.conf", "[History]\nOther=1\n"},
    };
    // Each file alone, then each with the ones before it holding the opposite.
    for (std::size_t alone = 0; alone < std::size(cases); ++alone) {
        for (bool others : {false, true}) {
            TemporaryFolder folder;
            for (std::size_t i = 0; i <= alone; ++i) {
                if (i < alone && !others)
                    continue;
                const std::filesystem::path file = folder.path() / cases[i].file;
                std::filesystem::create_directories(file.parent_path());
                writeBytes(file, i == alone ? cases[i].content : "[History]\nKeepBetweenRuns=1\n");
            }
            Environment config("XDG_CONFIG_HOME", (folder.path() / "user").string());
            Environment system("XDG_CONFIG_DIRS", (folder.path() / "system1").string() + ":" +
                                                      (folder.path() / "system2").string());
            EXPECT_EQ(historysettings::keepHistoryBetweenRuns(), keepThroughQSettings())
                << cases[alone].file << (others ? " after the others" : " alone");
        }
    }
    // Without XDG_CONFIG_HOME, the user's files are under HOME.
    TemporaryFolder home;
    std::filesystem::create_directories(home.path() / ".config" / "Quorvane");
    writeBytes(home.path() / ".config" / "Quorvane" / "Quorvane.conf",
               "[History]\nKeepBetweenRuns=false\n");
    Environment config("XDG_CONFIG_HOME", "");
    Environment user("HOME", home.path().string());
    Environment system("XDG_CONFIG_DIRS", (home.path() / "none").string());
    EXPECT_FALSE(historysettings::keepHistoryBetweenRuns());
    EXPECT_FALSE(keepThroughQSettings());
}
