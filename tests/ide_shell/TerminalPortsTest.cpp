// Choosing the terminal's and the loader's serial port on the real frame, as a new user does:
// Tools > Terminal Properties lists the ports whose device exists, a device (here the slave of
// a pseudo-terminal pair) gets a COM name on the Terminal page, a name written into the user
// hive by hand while `ide` runs shows when a page opens, and the mapped port is the one the
// terminal then talks through. The page is photographed into the build folder.
#include "ide/settings/ui/COptionPages.h"
#include "ide/settings/ui/COptionPropertyPage.h"
#include "ide/settings/ui/SerialGroup.h"
#include "ide/shell/terminal/CTermEdit.h"
#include "ide/shell/terminal/CTerminalBar.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/ide_shell/DialogDriving.h"
#include "tests/ide_shell/IdeFrameTest.h"
#include "tests/ide_shell/TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace ide;

namespace {

using testsupport::PtyBoard;

class TerminalPortsTest : public IdeFrameTest {
protected:
    static SerialGroup* serial(COptionPages& sheet, int page) { return sheet.Page(page)->findChild<SerialGroup*>(); }
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static QString portName(int com, const std::string& device)
    {
        return QStringLiteral("COM%1 (%2)").arg(com).arg(QString::fromStdString(device));
    }
    // A value of the "Serial Ports" key as a person types it into the user hive's file.
    void writeByHand(int com, const std::string& device)
    {
        std::string text = testsupport::readFile(hives.user());
        const char* end = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        text += std::string(end) + "[HKEY_CURRENT_USER\\" + platform::kSerialPortsKey + "]" + end + "\"COM" +
                std::to_string(com) + "\"=\"" + device + "\"" + end;
        testsupport::writeFile(hives.user(), text);
    }
};

TEST_F(TerminalPortsTest, ADeviceMappedOnTheTerminalPageIsThePortTheTerminalTalksThrough)
{
    PtyBoard board(-1);  // plugged in, with no COM name yet
    PtyBoard byHand(-1); // named in the hive's file by hand while `ide` runs
    StartFrame({}, {1280, 800});
    writeByHand(9, byHand.Device());

    platform::MessageBoxAnswerer answers;
    QStringList before, after, loaderPorts;
    QString chosen;
    bool shot = false;
    whenShown<COptionPages>([&](COptionPages& sheet) {
        EXPECT_EQ(sheet.Tabs()->currentIndex(), COptionPages::kTerminalPage);
        SerialGroup* ports = serial(sheet, COptionPages::kTerminalPage);
        before = items(ports->Ports());

        // A device that is not there is refused; the list stays as it was.
        retype(ports->Devices()->lineEdit(), "/dev/no-such-adapter");
        QTest::mouseClick(ports->MapButton(), Qt::LeftButton);
        EXPECT_EQ(items(ports->Ports()), before);

        retype(ports->Devices()->lineEdit(), board.Device());
        ports->ComNumber()->setValue(7);
        QTest::mouseClick(ports->MapButton(), Qt::LeftButton);
        after = items(ports->Ports());
        chosen = ports->Ports()->currentText();
        shot = sheet.grab().save(QString::fromStdString((testsupport::binaryDir() / "ide-terminal-ports.png").string()),
                                 "PNG");

        // The Loader page lists the new name too; it takes the one written by hand.
        sheet.Tabs()->setCurrentIndex(COptionPages::kLoaderPage);
        SerialGroup* loader = serial(sheet, COptionPages::kLoaderPage);
        loaderPorts = items(loader->Ports());
        loader->Ports()->setCurrentIndex(loader->Ports()->findText(portName(9, byHand.Device())));
        QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    run(cmd::TERMINAL_PROPERTIES);

    EXPECT_TRUE(before.contains(portName(9, byHand.Device()))) << before.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(before.contains(portName(7, board.Device())));
    ASSERT_FALSE(answers.texts().empty());
    EXPECT_EQ(answers.texts().front(), "There is no device /dev/no-such-adapter.\nThe port name was not changed.");
    EXPECT_TRUE(after.contains(portName(7, board.Device()))) << after.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(chosen, portName(7, board.Device()));
    EXPECT_TRUE(shot);
    EXPECT_TRUE(loaderPorts.contains(portName(7, board.Device())));
    EXPECT_EQ(app->GetOptions()->terminal.comm.port, 6);
    EXPECT_EQ(app->GetOptions()->loaderComm.port, 8);
    const std::string hive = testsupport::readFile(hives.user());
    EXPECT_NE(hive.find("\"COM7\"=\"" + board.Device() + "\""), std::string::npos) << hive;
    EXPECT_NE(hive.find("\"COM9\"=\"" + byHand.Device() + "\""), std::string::npos) << hive;

    // The terminal talks to the board through the name just given.
    CTerminalBar* terminal = frame().Terminal();
    run(cmd::TERMINAL_CONNECT);
    ASSERT_TRUE(terminal->IsConnected());
    board.Send("ready");
    platform::UiMessagePump::pumpUntil([&] { return terminal->Edit()->toPlainText() == QStringLiteral("ready"); }, [&] { return terminal->Edit()->toPlainText().toStdString(); });
}

} // namespace
