// The Options sheet over a settings store on temporary hives: every page changed and OK
// survives a restart (a new store loaded from the same hives); Cancel leaves the user hive
// as it was; the pages' checks keep the user on the page.
#include "ide/settings/COptions.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/ui/COptionPages.h"
#include "ide/settings/ui/COptionPropertyPage.h"
#include "ide/settings/ui/IOptionsHost.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "platform/comms/PortMapping.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/PasteText.h"
#include "tests/platform/SerialPortMap.h"
#include "tests/platform_ui/QtTestApp.h"
#include "tests/platform_ui/WhenShown.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <pty.h>
#include <unistd.h>

using namespace ide;

namespace {

// Counts each callback so that a test can tell whether ApplyChanges reached the host. terminalPort
// starts at -2, a value that neither a port nor the -1 of "no port" can take, so an uncalled host
// shows.
class RecordingHost : public IOptionsHost {
public:
    void ApplyTerminalSettings(const TerminalSettings& settings, bool changed) override
    {
        terminalPort = settings.comm.port;
        // What the terminal opens: the device the user hive names now.
        terminalDevice = platform::commPortDevice(settings.comm.port);
        portChanged = changed;
        ++terminalCalls;
    }
    void RestoreBoardMode() override { ++boardModeCalls; }
    void ApplyEditorOptionsToDocuments() override { ++editorCalls; }
    void RecreateDefaultProject() override { ++projectCalls; }
    int terminalPort = -2, terminalCalls = 0, boardModeCalls = 0, editorCalls = 0, projectCalls = 0;
    bool portChanged = false;
    std::string terminalDevice;
};

// The port of the first of the fixture's two pseudo-terminals (COM5).
constexpr int kFirstPty = 4;

// Ports 0 to 19 are first mapped to files that are never created, so only the two
// pseudo-terminals, remapped afterwards at ports 4 and 5, can appear in the port lists. The store
// is then given two user loaders, the loader "Other", and port 4 for both the terminal and the
// loader. It is saved, so each test starts from the same user hive.
class OptionPagesTest : public ::testing::Test {
protected:
    OptionPagesTest()
    {
        RegisterIdeStrings();
        platform::reloadRegistry();
        // Two ports that exist (pseudo-terminals), every other COM number mapped to nothing.
        for (int port = 0; port < 20; ++port)
            EXPECT_TRUE(testsupport::mapSerialPort(port, dir_.file("none" + std::to_string(port + 1))));
        for (int i = 0; i < 2; ++i) {
            char name[128];
            // openpty fills name with the path of the slave end, and that path is what the COM
            // name is mapped to.
            EXPECT_EQ(openpty(&masters_[i], &slaves_[i], name, nullptr, nullptr), 0);
            devices_[i] = name;
            EXPECT_TRUE(testsupport::mapSerialPort(kFirstPty + i, name));
        }
        options_ = fresh();
        LoaderOptions orrin;
        orrin.name = "Vantor/Orrin Loader";
        orrin.loaderType = "internal";
        orrin.loaderRunCmdStr = "run";
        options_->userLoaderNames = {orrin.name, "Other"};
        LoaderOptions other;
        other.name = "Other";
        other.loaderType = "external";
        options_->userLoaders = {orrin, other};
        options_->loader = "Other";
        options_->terminal.comm.port = 4;
        options_->loaderComm.port = 4;
        options_->Save();
    }
    // Both ends of each pseudo-terminal are closed, and the registry is reloaded so that the next
    // test does not see these mappings.
    ~OptionPagesTest() override
    {
        for (int i = 0; i < 2; ++i) {
            ::close(masters_[i]);
            ::close(slaves_[i]);
        }
        platform::reloadRegistry();
    }

    // Reloading the registry and then loading a new store stands for a restart: the values come
    // back only if they reached the hives.
    std::unique_ptr<COptions> fresh() const
    {
        platform::reloadRegistry();
        auto options = std::make_unique<COptions>();
        options->Load();
        return options;
    }
    // Controls are found by object name among the page's children. A missing name records a
    // failure but still returns null.
    template <class T>
    static T* control(COptionPages& sheet, int page, const char* id)
    {
        T* c = sheet.Page(page)->findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    // After the tab change, processEvents lets the pages react before the test goes on. A page's
    // checks can refuse the change, in which case the sheet stays on the old tab.
    static void open(COptionPages& sheet, int page)
    {
        sheet.Tabs()->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
    // The old text is cleared and the new text typed key by key, so the edit's signals fire as
    // they would for a user.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The typed keys replace the selected text, and interpretText commits that text to value()
    // without focus having to leave the box.
    static void typeNumber(QSpinBox* spin, const QString& text)
    {
        spin->selectAll();
        QTest::keyClicks(spin, text);
        spin->interpretText();
    }
    // The user hive is read as raw file text so that the Cancel checks compare it byte for byte.
    std::string userHive() const { return testsupport::readFile(hives_.user()); }

    QApplication& qt_ = testsupport::qtApp();
    testsupport::ScopedHives hives_;
    testsupport::TempDir dir_;
    int masters_[2] = {-1, -1}, slaves_[2] = {-1, -1};
    std::string devices_[2];
    std::unique_ptr<COptions> options_;
    RecordingHost host_;
};

TEST_F(OptionPagesTest, EveryPageChangedAndOkComesBackAfterARestart)
{
    COptionPages sheet(*options_, &host_);
    sheet.show();
    QCoreApplication::processEvents();
    // Every control touched below is checked after the restart through the fields of the reloaded
    // store.
    control<QCheckBox>(sheet, 0, "1126")->setChecked(false);

    open(sheet, COptionPages::kEditorPage);
    typeNumber(control<QSpinBox>(sheet, 1, "1015"), QStringLiteral("8"));
    typeNumber(control<QSpinBox>(sheet, 1, "1131"), QStringLiteral("12"));
    for (const char* id : {"1126", "1133", "1138"})
        control<QCheckBox>(sheet, 1, id)->setChecked(false);
    control<QCheckBox>(sheet, 1, "1143")->setChecked(true);

    open(sheet, COptionPages::kTerminalPage);
    QComboBox* ports = control<QComboBox>(sheet, 2, "1112");
    // Only the two pseudo-terminals are listed, and the first is current because the stored port
    // is 4.
    ASSERT_EQ(ports->count(), 2);
    EXPECT_EQ(ports->itemText(0).toStdString(), "COM5 (" + devices_[0] + ")");
    EXPECT_EQ(ports->currentIndex(), 0);
    // Choosing the second pseudo-terminal should reach the host and the store as port 5.
    ports->setCurrentIndex(1);
    control<QComboBox>(sheet, 2, "1059")->setCurrentIndex(9);
    control<QRadioButton>(sheet, 2, "1020")->setChecked(true);
    control<QRadioButton>(sheet, 2, "1042")->setChecked(true);
    control<QRadioButton>(sheet, 2, "1023")->setChecked(true);
    control<QRadioButton>(sheet, 2, "1025")->setChecked(true);
    QCheckBox* log = control<QCheckBox>(sheet, 2, "1114");
    QLineEdit* path = control<QLineEdit>(sheet, 2, "1115");
    // The log path edit is enabled only while the log box is checked.
    EXPECT_FALSE(path->isEnabled());
    log->setChecked(true);
    EXPECT_TRUE(path->isEnabled());
    type(path, QString::fromStdString(dir_.file("board.log")));
    control<QComboBox>(sheet, 2, "Encoding")->setCurrentIndex(1);

    open(sheet, COptionPages::kLoaderPage);
    control<QComboBox>(sheet, 3, "1112")->setCurrentIndex(1);
    control<QComboBox>(sheet, 3, "1059")->setCurrentIndex(7);
    control<QRadioButton>(sheet, 3, "1041")->setChecked(true);
    type(control<QLineEdit>(sheet, 3, "1015"), QStringLiteral("35"));

    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    // accept() only closes the sheet. The host callbacks come from ApplyChanges, each of them
    // once.
    sheet.ApplyChanges();
    EXPECT_EQ(host_.terminalCalls, 1);
    EXPECT_TRUE(host_.portChanged);
    EXPECT_EQ(host_.terminalPort, 5);
    EXPECT_EQ(host_.boardModeCalls, 1);
    EXPECT_EQ(host_.editorCalls, 1);
    EXPECT_EQ(host_.projectCalls, 1);
    // Saving here and then calling fresh() is the restart that the checks below read from.
    options_->Save();

    const auto back = fresh();
    EXPECT_EQ(back->ShowStartupDialog, 0);
    EXPECT_EQ(back->TabWidth, 8);
    EXPECT_EQ(back->MRUCount, 12);
    EXPECT_EQ(back->SaveBeforeToolkit, 0);
    EXPECT_EQ(back->ShowTooltips, 0);
    EXPECT_EQ(back->GotoFirstError, 0);
    EXPECT_EQ(back->ReplaceTabsWithSpaces, 1);
    const comm_settings& t = back->terminal.comm;
    EXPECT_EQ(t.port, 5);
    EXPECT_EQ(t.baud, 115200);
    EXPECT_EQ(t.data, 7);
    EXPECT_EQ(t.parity, 2);
    EXPECT_EQ(t.stop, 2);
    EXPECT_EQ(t.echo, 1);
    EXPECT_EQ(back->terminal.LogToFile, 1);
    EXPECT_EQ(back->terminal.LogFile, dir_.file("board.log"));
    EXPECT_EQ(back->terminal.encoding, 1);
    EXPECT_EQ(back->loaderComm.port, 5);
    EXPECT_EQ(back->loaderComm.baud, 38400);
    EXPECT_EQ(back->loaderComm.parity, 1);
    EXPECT_EQ(back->iterpacketDelay, 35);
}

TEST_F(OptionPagesTest, CancelLeavesTheUserHiveAsItWas)
{
    // The sheet lives in its own block so that it is destroyed before the hive is compared.
    const std::string before = userHive();
    {
        COptionPages sheet(*options_, &host_);
        sheet.show();
        QCoreApplication::processEvents();
        control<QCheckBox>(sheet, 0, "1126")->setChecked(false);
        open(sheet, COptionPages::kEditorPage);
        typeNumber(control<QSpinBox>(sheet, 1, "1131"), QStringLiteral("2"));
        open(sheet, COptionPages::kTerminalPage);
        control<QComboBox>(sheet, 2, "1112")->setCurrentIndex(1);
        open(sheet, COptionPages::kLoaderPage);
        type(control<QLineEdit>(sheet, 3, "1015"), QStringLiteral("44"));
        // The delay 44 is inside the allowed range, so leaving the Loader page is allowed and the
        // value stays in the page only.
        open(sheet, COptionPages::kTerminalPage); // the Loader page is left with its delay
        sheet.reject();
    }
    // After Cancel, the store still holds the 20 it had, not the 44 that was typed.
    EXPECT_EQ(options_->iterpacketDelay, 20);
    options_->Save();
    // Saving the untouched store must reproduce the user hive byte for byte.
    EXPECT_EQ(userHive(), before);
    // ApplyChanges never ran, so none of these three host callbacks may have been called.
    EXPECT_EQ(host_.terminalCalls + host_.editorCalls + host_.projectCalls, 0);
}

// "Map" on either serial page gives a device a COM name that both pages list at once; the
// user hive learns it on OK, before the terminal opens the port, and never after Cancel.
struct MapCase {
    const char* name;
    int page;   // where the user maps
    int com;    // the COM number given
    bool ok;    // OK, else Cancel
    // Lets Google Test print a case by its name instead of by its bytes.
    friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }
};

// COM30 is a name that no port list shows. COM5 (kFirstPty + 1) already names the first
// pseudo-terminal, so mapping it replaces that device.
const MapCase mapCases[] = {
    {"a new name on the Terminal page and OK", COptionPages::kTerminalPage, 30, true},
    {"a new name on the Terminal page and Cancel", COptionPages::kTerminalPage, 30, false},
    {"a name in use on the Loader page and OK", COptionPages::kLoaderPage, kFirstPty + 1, true},
    {"a name in use on the Loader page and Cancel", COptionPages::kLoaderPage, kFirstPty + 1, false},
};

class MappingAPort : public OptionPagesTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MappingAPort, ReachesTheUserHiveOnlyOnOk)
{
    const MapCase& c = GetParam();
    int master = -1, slave = -1;
    char name[128];
    // Each case opens a third pseudo-terminal, the device that gets mapped.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    const std::string device = name;
    // mapped is the list entry that the new mapping should show. replaced is the old COM5 entry,
    // which should go away when COM5 is mapped again.
    const QString mapped = QStringLiteral("COM%1 (%2)").arg(c.com).arg(QString::fromStdString(device));
    const QString replaced = QStringLiteral("COM%1 (%2)").arg(kFirstPty + 1).arg(QString::fromStdString(devices_[0]));
    const std::string before = userHive();
    const int other = c.page == COptionPages::kTerminalPage ? COptionPages::kLoaderPage : COptionPages::kTerminalPage;
    {
        // The fourth argument makes the sheet open on the page where the case maps the port.
        COptionPages sheet(*options_, &host_, nullptr, c.page);
        sheet.show();
        QCoreApplication::processEvents();
        // The device combo is editable, so the path is typed into its line edit.
        type(control<QComboBox>(sheet, c.page, "PortDevice")->lineEdit(), QString::fromStdString(device));
        typeNumber(control<QSpinBox>(sheet, c.page, "PortName"), QString::number(c.com));
        QTest::mouseClick(control<QPushButton>(sheet, c.page, "PortMap"), Qt::LeftButton);

        QComboBox* ports = control<QComboBox>(sheet, c.page, "1112");
        EXPECT_EQ(ports->currentText(), mapped);
        // The mapping is held by the sheet only; the hive must not change until the sheet applies.
        EXPECT_EQ(userHive(), before) << "not before the sheet applies";
        open(sheet, other);
        QComboBox* otherPorts = control<QComboBox>(sheet, other, "1112");
        EXPECT_GE(otherPorts->findText(mapped), 0);
        // Only in the COM5 cases does the old entry have to vanish from both lists.
        if (c.com == kFirstPty + 1) {
            EXPECT_LT(otherPorts->findText(replaced), 0) << "the name stands for the new device on both pages";
            EXPECT_LT(ports->findText(replaced), 0);
        }
        open(sheet, c.page);
        if (c.ok) {
            sheet.accept();
            ASSERT_EQ(sheet.result(), QDialog::Accepted);
            sheet.ApplyChanges();
        } else {
            sheet.reject();
        }
    }
    // After OK, a reloaded registry must map COM c to the new device. In the terminal cases, the
    // device the host read during its callback shows that the hive was written before the terminal
    // was told about the port.
    if (c.ok) {
        platform::reloadRegistry();
        EXPECT_EQ(platform::commPortDevice(c.com - 1), device);
        if (c.page == COptionPages::kTerminalPage) {
            EXPECT_EQ(host_.terminalPort, c.com - 1);
            EXPECT_EQ(host_.terminalDevice, device) << "the hive names the device when the terminal opens it";
        } else {
            EXPECT_EQ(options_->loaderComm.port, c.com - 1);
        }
    } else {
        EXPECT_EQ(userHive(), before);
        platform::reloadRegistry();
        EXPECT_NE(platform::commPortDevice(c.com - 1), device);
    }
    ::close(master);
    ::close(slave);
}

INSTANTIATE_TEST_SUITE_P(Cases, MappingAPort, ::testing::ValuesIn(mapCases), testsupport::CaseName());

TEST_F(OptionPagesTest, TheWelcomeChoiceHasOneOwner)
{
    COptionPages sheet(*options_, &host_);
    sheet.show();
    QCoreApplication::processEvents();
    // The Editor page's box 1137 must already show the change made on the first page. Opening that
    // page without touching it must not let it write an older value back when the sheet applies.
    control<QCheckBox>(sheet, 0, "1126")->setChecked(false);
    open(sheet, COptionPages::kEditorPage); // a look, no change
    EXPECT_FALSE(control<QCheckBox>(sheet, 1, "1137")->isChecked());
    sheet.accept();
    sheet.ApplyChanges();
    EXPECT_EQ(options_->ShowStartupDialog, 0);
}

TEST_F(OptionPagesTest, SpinsTakeOnlyNumbersInTheirRange)
{
    COptionPages sheet(*options_, &host_, nullptr, COptionPages::kEditorPage);
    sheet.show();
    QCoreApplication::processEvents();
    QSpinBox* mru = control<QSpinBox>(sheet, 1, "1131");
    QSpinBox* tabs = control<QSpinBox>(sheet, 1, "1015");
    // 99 is above the most the MRU box will hold, and 0 is below the least the tab box will hold.
    // Each box keeps its value within its range, and two Up keys do not push the MRU count above
    // 15 either.
    typeNumber(mru, QStringLiteral("99"));
    typeNumber(tabs, QStringLiteral("0"));
    EXPECT_LE(mru->value(), 15);
    EXPECT_GE(tabs->value(), 1);
    QTest::keyClick(mru, Qt::Key_Up);
    QTest::keyClick(mru, Qt::Key_Up);
    EXPECT_LE(mru->value(), 15);
    sheet.accept();
    sheet.ApplyChanges();
    EXPECT_LE(options_->MRUCount, 15);
    EXPECT_GE(options_->TabWidth, 1);
}

TEST_F(OptionPagesTest, TheVantorLoadersFixTheirSerialSettings)
{
    // With this loader selected, the stored parity 2 and baud 9600 give way to fixed settings: the
    // first radio checked, the others and the baud list disabled, and after apply parity 0, 8 data
    // bits, stop 0 and 19200 baud.
    options_->loader = "Vantor/Orrin Loader";
    options_->loaderComm.parity = 2;
    options_->loaderComm.baud = 9600;
    COptionPages sheet(*options_, &host_, nullptr, COptionPages::kLoaderPage);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(control<QRadioButton>(sheet, 3, "1040")->isChecked());
    for (const char* id : {"1041", "1042", "1020", "1023"})
        EXPECT_FALSE(control<QRadioButton>(sheet, 3, id)->isEnabled()) << id;
    EXPECT_FALSE(control<QComboBox>(sheet, 3, "1059")->isEnabled());
    // The run command edit shows the command of the selected user loader, and an edit made there
    // is stored in that loader's record, found again through FindLoader.
    EXPECT_EQ(control<QLineEdit>(sheet, 3, "1128")->text(), QStringLiteral("run"));
    type(control<QLineEdit>(sheet, 3, "1128"), QStringLiteral("go 8000"));
    sheet.accept();
    sheet.ApplyChanges();
    EXPECT_EQ(options_->loaderComm.parity, 0);
    EXPECT_EQ(options_->loaderComm.data, 8);
    EXPECT_EQ(options_->loaderComm.stop, 0);
    EXPECT_EQ(options_->loaderComm.baud, 19200);
    LoaderOptions orrin;
    ASSERT_EQ(options_->FindLoader("Vantor/Orrin Loader", orrin), 0);
    EXPECT_EQ(orrin.loaderRunCmdStr, "go 8000");
}

TEST_F(OptionPagesTest, ValuesOf100000CharactersComeBackWholeAfterARestart)
{
    // Both values are put in with pasteInto. They are checked after a reload and again after a
    // second OK over the reloaded store, so neither showing them nor saving them may shorten them.
    const std::string logPath = dir_.file("logs/") + testsupport::longValue('l');
    const std::string runCommand = "go " + testsupport::longValue('r');
    options_->loader = "Vantor/Orrin Loader";
    {
        COptionPages sheet(*options_, &host_, nullptr, COptionPages::kTerminalPage);
        sheet.show();
        QCoreApplication::processEvents();
        control<QCheckBox>(sheet, 2, "1114")->setChecked(true);
        testsupport::pasteInto(control<QLineEdit>(sheet, 2, "1115"), logPath);
        open(sheet, COptionPages::kLoaderPage);
        testsupport::pasteInto(control<QLineEdit>(sheet, 3, "1128"), runCommand);
        sheet.accept();
        ASSERT_EQ(sheet.result(), QDialog::Accepted);
        sheet.ApplyChanges();
        options_->Save();
    }
    auto back = fresh();
    EXPECT_EQ(back->terminal.LogFile, logPath);
    LoaderOptions orrin;
    ASSERT_EQ(back->FindLoader("Vantor/Orrin Loader", orrin), 0);
    EXPECT_EQ(orrin.loaderRunCmdStr, runCommand);

    // Shown whole, and OK over them keeps them whole.
    COptionPages sheet(*back, &host_, nullptr, COptionPages::kTerminalPage);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QLineEdit>(sheet, 2, "1115")->text().toStdString(), logPath);
    open(sheet, COptionPages::kLoaderPage);
    EXPECT_EQ(control<QLineEdit>(sheet, 3, "1128")->text().toStdString(), runCommand);
    sheet.accept();
    sheet.ApplyChanges();
    back->Save();
    EXPECT_EQ(fresh()->terminal.LogFile, logPath);
    ASSERT_EQ(fresh()->FindLoader("Vantor/Orrin Loader", orrin), 0);
    EXPECT_EQ(orrin.loaderRunCmdStr, runCommand);
}

TEST_F(OptionPagesTest, TheDelayMustLieBetweenTenAndFifty)
{
    // 9 and 51 lie just outside the range and 10 and 50 are its edges, while an empty field is
    // refused too.
    const std::pair<const char*, bool> cases[] = {{"9", false}, {"51", false}, {"", false}, {"10", true}, {"50", true}};
    for (const auto& [text, accepted] : cases) {
        // A new answerer and a new sheet for each case, so the box count starts at zero every
        // time.
        platform::MessageBoxAnswerer boxes;
        COptionPages sheet(*options_, &host_, nullptr, COptionPages::kLoaderPage);
        sheet.show();
        QCoreApplication::processEvents();
        type(control<QLineEdit>(sheet, 3, "1015"), QString::fromLatin1(text));
        // Leaving the Loader page runs its delay check. A refused value raises one box and keeps
        // the sheet on the Loader page, and OK is then refused as well, leaving the result
        // Rejected.
        open(sheet, COptionPages::kGeneralPage);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), accepted ? COptionPages::kGeneralPage : COptionPages::kLoaderPage) << text;
        if (!accepted) {
            ASSERT_EQ(boxes.texts().size(), 1u) << text;
            EXPECT_EQ(boxes.texts()[0], "InterPacket Delay option has incorrect value.\r\nYou can set it to values from 10 to 50.");
        }
        sheet.accept();
        EXPECT_EQ(sheet.result(), accepted ? QDialog::Accepted : QDialog::Rejected) << text;
    }
}

TEST_F(OptionPagesTest, AStoredValueOutsideTheTablesAndAPortThatIsGone)
{
    // 14400 is not among the baud entries, so the page shows 300, and 300 is what gets stored.
    // COM12 maps to a missing file, so the port list has no current item.
    options_->terminal.comm.baud = 14400;
    options_->terminal.comm.port = 11; // COM12: mapped to nothing
    platform::MessageBoxAnswerer boxes;
    COptionPages sheet(*options_, &host_, nullptr, COptionPages::kTerminalPage);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QComboBox>(sheet, 2, "1059")->currentText(), QStringLiteral("300"));
    EXPECT_EQ(control<QComboBox>(sheet, 2, "1112")->currentIndex(), -1);
    // A port must be chosen while the list offers ports.
    open(sheet, COptionPages::kGeneralPage);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), COptionPages::kTerminalPage);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Please select valid COM port from the list."});
    // Index 0 is the first pseudo-terminal, stored as port 4.
    control<QComboBox>(sheet, 2, "1112")->setCurrentIndex(0);
    sheet.accept();
    sheet.ApplyChanges();
    EXPECT_EQ(options_->terminal.comm.baud, 300);
    EXPECT_EQ(options_->terminal.comm.port, 4);
}

TEST_F(OptionPagesTest, WithNoSerialPortsThePageCanBeLeft)
{
    // With both pseudo-terminal ports remapped to missing files, the list is empty. The page can
    // then be left, and the port is stored as -1.
    ASSERT_TRUE(testsupport::mapSerialPort(4, dir_.file("gone")));
    ASSERT_TRUE(testsupport::mapSerialPort(5, dir_.file("gone too")));
    COptionPages sheet(*options_, &host_, nullptr, COptionPages::kTerminalPage);
    sheet.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QComboBox>(sheet, 2, "1112")->count(), 0);
    open(sheet, COptionPages::kGeneralPage);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), COptionPages::kGeneralPage);
    sheet.accept();
    sheet.ApplyChanges();
    EXPECT_EQ(options_->terminal.comm.port, -1);
}

// The log file's Browse refuses a name in a folder that does not exist: the dialog says so
// and stays open for another name, which the page then takes.
TEST_F(OptionPagesTest, TheLogFilesBrowseRefusesAFolderThatDoesNotExist)
{
    // Logging is turned on so that the Browse button is enabled.
    options_->terminal.LogToFile = 1;
    options_->terminal.LogFile = dir_.file("board.log");
    COptionPages sheet(*options_, &host_, nullptr, COptionPages::kTerminalPage);
    sheet.show();
    QCoreApplication::processEvents();
    platform::MessageBoxAnswerer boxes;
    bool openAfterRefusal = false;
    testsupport::whenShown<QFileDialog>([&](QFileDialog& dialog) {
        // The name edit is found by its object name, fileNameEdit, so this works with Qt's own
        // widget-based file dialog.
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        type(name, QStringLiteral("nosuch/x"));
        QTest::keyClick(name, Qt::Key_Return);
        // The refused name raises a box naming the missing folder, and the dialog is expected to
        // stay visible and take a second name.
        openAfterRefusal = dialog.isVisible();
        type(name, QStringLiteral("other"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QPushButton* browse = control<QPushButton>(sheet, 2, "1116");
    ASSERT_TRUE(browse->isEnabled());
    browse->click();
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{dir_.file("nosuch") +
                                                      "\nPath does not exist.\nPlease verify the correct path was given."});
    // The name "other" is given without a suffix, and the page takes it as other.log in the same
    // folder.
    EXPECT_EQ(control<QLineEdit>(sheet, 2, "1115")->text().toStdString(), dir_.file("other.log"));
}

} // namespace
