// The console reads a switch from the registry as the window's QSettings wrote it.
#include "settings/storedsettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

const QString kGroup = QStringLiteral("StoredSettingsTest");

class RegistrySwitch : public ::testing::Test
{
protected:
    // Removing the group deletes every key under it, and this runs after a failed assertion too,
    // so no test value stays in the registry.
    void TearDown() override { settings().remove(kGroup); }
    // QSettings cannot be copied; returning it by value works because the temporary is built
    // directly in the caller.
    static QSettings settings()
    {
        return QSettings(QStringLiteral("Quorvane"), QStringLiteral("Quorvane"));
    }
};

TEST_F(RegistrySwitch, ReadsWhatQSettingsWroteAsToBoolReadsIt)
{
    const QVariant values[] = {true,
                               false,
                               QStringLiteral("false"),
                               QStringLiteral("FALSE"),
                               QStringLiteral("0"),
                               QStringLiteral(""),
                               QStringLiteral("yes"),
                               0,
                               1,
                               QStringLiteral("@@x")};
    // Numbering gives each value its own key, Switch0 to Switch9, so no case can read what an
    // earlier one left.
    int index = 0;
    for (const QVariant &value : values) {
        const QString key = kGroup + QStringLiteral("/Switch") + QString::number(index++);
        {
            QSettings written = settings();
            written.setValue(key, value);
            written.sync();
        }
        // The expectation comes from QVariant's own rule: empty, "0" and "false" in any case are
        // false, so "FALSE" gives false and "yes" true.
        const bool expected = settings().value(key).toBool();
        EXPECT_EQ(settings::storedSwitch(key.toStdString()), std::optional<bool>(expected))
            << value.toString().toStdString();
    }
    // A key never written must give no value, distinct from a stored false.
    EXPECT_EQ(settings::storedSwitch((kGroup + QStringLiteral("/Missing")).toStdString()),
              std::nullopt);
}

} // namespace
