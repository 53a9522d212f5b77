// The variables dialog over the kit's map and sample script: the groups and properties it
// shows, edits of every kind of editor reaching the variables only through OK, and the IP
// address check, all driven through the grid's real editors.
#include "panel/ui/CDlgProperties.h"

#include "panel/VarTypes.h"
#include "platform/MessageBoxAnswerer.h"
#include "tests/panel_ui/BrevikTestSupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

using namespace brevik;

using namespace brevik_test;

namespace {

constexpr int kNetwork = 1, kSerial = 2, kBoot = 3, kDisplay = 4, kOther = 5;

class CDlgPropertiesTest : public BrevikTest {
protected:
    void SetUp() override
    {
        BrevikTest::SetUp();
        // Both loads must report MAP_DONE. On failure the map's errorText is printed, and because
        // this is a fatal assertion in SetUp the test body does not run.
        ASSERT_EQ(map.LoadMap(kitMap()), MAP_DONE) << map.errorText;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE) << map.errorText;
        // This snapshot is what the looping tests copy back into variables before each case, and
        // what AnEditReachesTheVariablesOnlyThroughOk compares every untouched variable against.
        before = variables;
    }

    // The search matches the name and requires the script text to begin with "export" (rfind at
    // position 0 is a prefix test). A commented-out line of the same name is therefore passed over
    // in favour of the exported one.
    const CVariable& variable(const std::string& name) const
    {
        for (const CVariable& v : variables)
            if (v.name == name && v.scriptText.rfind("export", 0) == 0)
                return v;
        // On a miss the function records a non-fatal failure and returns this shared empty
        // variable, so callers always get a valid reference and the test goes on to report its
        // other expectations.
        static CVariable none;
        ADD_FAILURE() << "no variable " << name;
        return none;
    }

    // Returns the column-0 text of each top-level group in the grid's order.
    static QStringList groupNames(const PropertyGrid* grid)
    {
        QStringList names;
        for (QTreeWidgetItem* g : grid->groups())
            names << g->text(0);
        return names;
    }

    // Returns the column-0 labels of one group's properties in row order. A label that appears on
    // two variable lines appears twice.
    static QStringList labels(const PropertyGrid* grid, QTreeWidgetItem* group)
    {
        QStringList names;
        for (QTreeWidgetItem* p : grid->properties(group))
            names << p->text(0);
        return names;
    }

    // Each test reads the kit map and the sample script afresh through SetUp.
    CVarsMap map;
    std::vector<CVariable> variables, before;
};

TEST_F(CDlgPropertiesTest, ShowsTheSectionsVariablesGroupedBySubsectionUnderTheSectionsName)
{
    // The dialog takes a section number, an icon, and pointers to the map and to the variables it
    // edits in place.
    CDlgProperties dialog(kNetwork, QIcon(), &map, &variables);
    EXPECT_EQ(dialog.windowTitle(), "Network");
    const PropertyGrid* grid = dialog.grid();
    // The expected group list is an ordered comparison, so a change in the order the grid builds
    // its groups fails here.
    ASSERT_EQ(groupNames(grid), QStringList({"Interface", "Addresses", "Services"}));
    EXPECT_EQ(labels(grid, grid->groups()[0]),
              QStringList({"Start networking at boot", "Network interface", "Ask a DHCP server for the address"}));
    // The commented-out gateway line is a variable line too: two properties of one label.
    EXPECT_EQ(labels(grid, grid->groups()[1]),
              QStringList({"IP address", "Network mask", "Default gateway", "Default gateway", "Name server"}));
    QTreeWidgetItem* port = grid->findProperty("Web server port");
    ASSERT_NE(port, nullptr);
    // The port arrives as an integer QVariant, not text, because its row uses the integer editor.
    EXPECT_EQ(PropertyGrid::value(port), QVariant(80));
    // itemData holds the property's index into variables. This is how the grid ties a row back to
    // its variable: here, 80 comes from HTTPD_PORT.
    EXPECT_EQ(variables[static_cast<size_t>(PropertyGrid::itemData(port))].name, "HTTPD_PORT");
    EXPECT_EQ(PropertyGrid::value(grid->findProperty("Start networking at boot")), QVariant("YES"));
    EXPECT_EQ(PropertyGrid::value(grid->findProperty("Host name")), QVariant("tessaly-board"));

    // The description area names the variable behind the current property.
    grid->tree()->setCurrentItem(grid->findProperty("IP address"));
    // The description text is printed on failure so a wrong wording can be seen.
    EXPECT_TRUE(grid->descriptionArea()->text().contains("IPADDR")) << grid->descriptionArea()->text().toStdString();
}

TEST_F(CDlgPropertiesTest, VariablesWithoutAKnownSubsectionAreInGeneral)
{
    // In the Other section no variable has a subsection the map knows, so General is its only
    // group.
    CDlgProperties other(kOther, QIcon(), &map, &variables);
    EXPECT_EQ(groupNames(other.grid()), QStringList({"General"}));
    EXPECT_TRUE(other.grid()->findProperty("TZ"));

    // BOOT_DELAY is given subsection 99 to push it out of its own group. It must then land in
    // General, which is expected before the map's Kernel and Start-up groups.
    for (CVariable& v : variables)
        if (v.section == kBoot && v.name == "BOOT_DELAY")
            v.subsection = 99; // not in the map
    CDlgProperties boot(kBoot, QIcon(), &map, &variables);
    EXPECT_EQ(groupNames(boot.grid()), QStringList({"General", "Kernel", "Start-up"}));
}

TEST_F(CDlgPropertiesTest, WithoutMapOrVariablesTheGridIsEmpty)
{
    // With a null map or a null variables pointer the dialog still constructs, but it builds no
    // groups.
    CDlgProperties noMap(kNetwork, QIcon(), nullptr, &variables);
    CDlgProperties noVariables(kNetwork, QIcon(), &map, nullptr);
    EXPECT_TRUE(noMap.grid()->groups().isEmpty());
    EXPECT_TRUE(noVariables.grid()->groups().isEmpty());
    // The dialog is shown and activated so the simulated click reaches the OK button. Accepting an
    // empty grid must not report a change.
    showActive(&noVariables);
    QTest::mouseClick(noVariables.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(noVariables.changed());
}

// One edit through the editor each type has, then OK or Cancel.
struct EditCase {
    // The section whose dialog holds the row.
    int section;
    // The row's label in column 0 of the grid.
    const char* label;
    bool choose; // a drop-down list, else typed
    // The text chosen from the list or typed into the editor.
    const char* input;
    // The name of the variable the row edits.
    const char* name;
    const char* stored; // the value as the script will hold it
};

const EditCase kEdits[] = {
    {kNetwork, "Start networking at boot", true, "NO", "NET_ENABLE", "NO"},
    {kNetwork, "Ask a DHCP server for the address", true, "TRUE", "NET_DHCP", "TRUE"},
    {kNetwork, "Telnet server", true, "ON", "TELNETD", "ON"},
    {kNetwork, "Network interface", true, "wlan0", "NET_IFACE", "wlan0"},
    {kNetwork, "Web server port", false, "42", "HTTPD_PORT", "42"},
    {kNetwork, "Host name", false, "bench board 3", "HOSTNAME", "bench board 3"},
    {kNetwork, "IP address", false, "010.000.000.001", "IPADDR", "010.000.000.001"},
    {kSerial, "Baud rate", false, "-9600", "CONSOLE_BAUD", "-9600"},
    {kBoot, "Kernel image", false, "/boot/uImage", "KERNEL_IMAGE", "/boot/uImage"},
    {kDisplay, "Video output", true, "hdmi", "DISPLAY_OUTPUT", "hdmi"},
};

TEST_F(CDlgPropertiesTest, AnEditReachesTheVariablesOnlyThroughOk)
{
    for (const EditCase& k : kEdits) {
        SCOPED_TRACE(k.label);
        // Cancel runs first, then OK, for every case. variables is reset from before at the top of
        // each pass, so the OK pass does not see anything left by the Cancel pass.
        for (bool ok : {false, true}) {
            variables = before;
            CDlgProperties dialog(k.section, QIcon(), &map, &variables);
            showActive(&dialog);
            if (k.choose)
                chooseValue(dialog.grid(), k.label, k.input);
            else
                typeValue(dialog.grid(), k.label, k.input);
            QTreeWidgetItem* property = dialog.grid()->findProperty(k.label);
            // The row must be flagged modified and drawn bold while the dialog is still open. This
            // shows the edit sits in the grid before any button is pressed.
            EXPECT_TRUE(PropertyGrid::isModified(property));
            EXPECT_TRUE(property->font(1).bold());
            QTest::mouseClick(dialog.buttons()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
            EXPECT_EQ(dialog.changed(), ok);
            // After Cancel the variable must still equal scriptValue, the value read from the
            // script. After OK it must equal the stored form from the table.
            EXPECT_EQ(variable(k.name).GetValueString(), ok ? k.stored : variable(k.name).scriptValue);
            // Nothing else moved.
            for (size_t i = 0; i < variables.size(); ++i) {
                if (variables[i].name != k.name) {
                    EXPECT_EQ(variables[i].GetValueString(), before[i].GetValueString()) << variables[i].name;
                }
            }
        }
    }
}

TEST_F(CDlgPropertiesTest, AnIntegerEditIsStoredAsTheNumber)
{
    CDlgProperties dialog(kNetwork, QIcon(), &map, &variables);
    showActive(&dialog);
    typeValue(dialog.grid(), "Web server port", "42");
    // accept() is called directly instead of clicking OK. The check is on intValue, the numeric
    // field, rather than on the string form.
    dialog.accept();
    EXPECT_EQ(variable("HTTPD_PORT").intValue, 42);
}

TEST_F(CDlgPropertiesTest, AValueChangedAndChangedBackIsNotAChange)
{
    CDlgProperties dialog(kNetwork, QIcon(), &map, &variables);
    showActive(&dialog);
    // Choosing eth1 and then eth0 again returns the interface to its script value. Retyping the
    // current host name is the same case for a text editor.
    chooseValue(dialog.grid(), "Network interface", "eth1");
    chooseValue(dialog.grid(), "Network interface", "eth0");
    typeValue(dialog.grid(), "Host name", "tessaly-board");
    // The modified flag follows the current value against the original, not the number of edits.
    // Back at the original value the row is unflagged and accept reports no change.
    EXPECT_FALSE(PropertyGrid::isModified(dialog.grid()->findProperty("Network interface")));
    dialog.accept();
    EXPECT_FALSE(dialog.changed());
}

TEST_F(CDlgPropertiesTest, AListValueNotInTheMapStaysUntilAnotherIsChosen)
{
    // eth7 is not one of the map's choices for the interface, yet the combo box must show it as
    // the current text instead of replacing it with a listed entry.
    for (CVariable& v : variables)
        if (v.name == "NET_IFACE")
            v.textValue = "eth7"; // as a hand-edited script may hold
    CDlgProperties dialog(kNetwork, QIcon(), &map, &variables);
    showActive(&dialog);
    auto* combo = qobject_cast<QComboBox*>(openEditor(dialog.grid(), "Network interface"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "eth7");
    // Escape closes the editor without committing anything, so the unlisted value is still
    // unchanged at accept.
    QTest::keyClick(combo, Qt::Key_Escape);
    dialog.accept();
    EXPECT_FALSE(dialog.changed());
}

struct AddressCase {
    // The text typed into the IP address row.
    const char* input;
    // Whether the address check lets the text through.
    bool accepted;
    const char* kept; // what the grid then holds
};

TEST_F(CDlgPropertiesTest, AnIncorrectIpAddressIsRefusedAndTheOldOneComesBack)
{
    const AddressCase cases[] = {
        {"192.168.1.300", false, "192.168.0.10"}, {"10.0.0", false, "192.168.0.10"},
        {"1..2.3.4", false, "192.168.0.10"},      {"1.2.3.4.5", false, "192.168.0.10"},
        {"", false, "192.168.0.10"},              {"10.0.0.7", true, "10.0.0.7"},
        {" 10.0.0.8  ", true, "10.0.0.8"},        {"255.255.255.255", true, "255.255.255.255"},
    };
    for (const AddressCase& k : cases) {
        SCOPED_TRACE(k.input);
        variables = before;
        // A fresh answerer for each case means shown() counts only this case's message boxes.
        platform::MessageBoxAnswerer boxes;
        CDlgProperties dialog(kNetwork, QIcon(), &map, &variables);
        showActive(&dialog);
        typeValue(dialog.grid(), "IP address", k.input);
        // The grid's value is read right after typing, so a refused address must already have been
        // replaced by the old one before accept is called.
        EXPECT_EQ(PropertyGrid::value(dialog.grid()->findProperty("IP address")).toString(), k.kept);
        const auto shown = boxes.shown();
        if (k.accepted) {
            EXPECT_TRUE(shown.empty());
        } else {
            // Exactly one box per refusal. The text, caption and style are compared exactly,
            // including the wording as it stands.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "You entered incorrect IP address. Please correct them before close the window.");
            EXPECT_EQ(shown[0].caption, "Brevik");
            EXPECT_EQ(shown[0].style, platform::MB_OK | platform::MB_ICONINFORMATION);
        }
        dialog.accept();
        // A refused address leaves nothing modified, so accept reports no change and IPADDR keeps
        // its script value.
        EXPECT_EQ(dialog.changed(), k.accepted);
        EXPECT_EQ(variable("IPADDR").textValue, k.accepted ? k.kept : "192.168.0.10");
    }
}

TEST_F(CDlgPropertiesTest, OkWithAnIncorrectAddressStillInItsEditorStoresNothing)
{
    platform::MessageBoxAnswerer boxes;
    CDlgProperties dialog(kNetwork, QIcon(), &map, &variables);
    showActive(&dialog);
    auto* edit = qobject_cast<QLineEdit*>(openEditor(dialog.grid(), "IP address"));
    ASSERT_NE(edit, nullptr);
    // Selecting all first makes the typed text replace the old address instead of being inserted
    // into it.
    edit->selectAll();
    QTest::keyClicks(edit, "300.1.1.1");
    // With the editor still open, the bad text has not been committed yet. Accept must still check
    // it, show one box and store nothing.
    dialog.accept(); // the editor is still open
    EXPECT_EQ(boxes.texts().size(), 1u);
    EXPECT_FALSE(dialog.changed());
    EXPECT_EQ(variable("IPADDR").textValue, "192.168.0.10");
}

} // namespace

namespace {

TEST_F(CDlgPropertiesTest, RowsTheBoardDoesNotUseOrThatCannotBeRewrittenAreMarked)
{
    CDlgProperties kit(kNetwork, QIcon(), &map, &variables);
    QList<QTreeWidgetItem*> gateways;
    // Group 1 is Addresses, which holds both the commented-out and the live gateway lines.
    for (QTreeWidgetItem* p : kit.grid()->properties(kit.grid()->groups()[1]))
        if (p->text(0) == "Default gateway")
            gateways << p;
    ASSERT_EQ(gateways.size(), 2);
    EXPECT_TRUE(PropertyGrid::isInactive(gateways[0])) << "the commented-out line";
    EXPECT_FALSE(PropertyGrid::isInactive(gateways[1])) << "the line the board uses";
    // Selecting the inactive row makes the description area explain that its line is commented
    // out.
    kit.grid()->tree()->setCurrentItem(gateways[0]);
    EXPECT_TRUE(kit.grid()->descriptionArea()->text().contains("commented out"))
        << kit.grid()->descriptionArea()->text().toStdString();

    // A value whose quote closes on the next line is shown, but cannot be edited.
    const std::string other = dir.write("other.sh", "export HOSTNAME=\"two\nlines\"\nexport TELNETD=ON\n");
    // The second script replaces the variables read in SetUp. Its host name value spans two lines
    // because of the quote.
    ASSERT_EQ(map.ReadScript(other, variables), MAP_DONE);
    CDlgProperties dialog(kNetwork, QIcon(), &map, &variables);
    showActive(&dialog);
    QTreeWidgetItem* host = dialog.grid()->findProperty("Host name");
    ASSERT_NE(host, nullptr);
    // The multi-line value is read-only but not inactive. The row stays live for the board, and
    // the description says Read-only.
    EXPECT_FALSE(host->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(PropertyGrid::isInactive(host));
    dialog.grid()->tree()->setCurrentItem(host);
    EXPECT_TRUE(dialog.grid()->descriptionArea()->text().contains("Read-only"));
    // Forcing the editor open and typing into the tree must still leave nothing to store when OK
    // is clicked.
    dialog.grid()->editValue(host);
    QTest::keyClicks(dialog.grid()->tree(), "x");
    QTest::mouseClick(dialog.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(dialog.changed());
}

// The sample's PATH row shows the script's text with $PATH in it and says that the board's
// shell expands it; text typed behind it is kept as typed, and a plain row says nothing so.
TEST_F(CDlgPropertiesTest, ARowOfShellTextSaysSoAndKeepsWhatIsTypedIntoIt)
{
    CDlgProperties dialog(kOther, QIcon(), &map, &variables);
    showActive(&dialog);
    // Each entry holds a row label, the text the grid must show, and whether the description
    // should call the row shell text.
    struct Row {
        const char* label;
        const char* shown;
        bool shellText;
    } const rows[] = {{"PATH", "/opt/app/bin:$PATH", true}, {"TZ", "UTC", false}};
    for (const Row& r : rows) {
        QTreeWidgetItem* property = dialog.grid()->findProperty(r.label);
        ASSERT_NE(property, nullptr) << r.label;
        EXPECT_EQ(PropertyGrid::value(property).toString().toStdString(), r.shown);
        EXPECT_TRUE(property->flags() & Qt::ItemIsEditable) << r.label;
        dialog.grid()->tree()->setCurrentItem(property);
        // Only the PATH row, whose value refers to $PATH, is described as shell text. TZ is a
        // plain value and must not be.
        EXPECT_EQ(dialog.grid()->descriptionArea()->text().contains("Shell text"), r.shellText)
            << dialog.grid()->descriptionArea()->text().toStdString();
    }
    auto* editor = qobject_cast<QLineEdit*>(openEditor(dialog.grid(), "PATH"));
    ASSERT_NE(editor, nullptr);
    // End moves the cursor past the existing text so the typed characters are appended.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, ":/x");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // Enter commits through a queued call
    QTest::mouseClick(dialog.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(dialog.changed());
    // The appended text is stored as typed after the script's own text, and the variable keeps its
    // shellText flag.
    EXPECT_EQ(variable("PATH").textValue, "/opt/app/bin:$PATH:/x");
    EXPECT_TRUE(variable("PATH").shellText);
}

TEST_F(CDlgPropertiesTest, ALongTextThatIsOnlyLookedAtStaysWhole)
{
    // A 40000-character value is longer than QLineEdit's default maximum length of 32767. Opening
    // an editor on it and pressing Enter must not commit a shortened copy.
    const std::string banner(40000, 'b');
    const std::string path = dir.write("long.sh", "export LOGIN_BANNER='" + banner + "'\n");
    // Reading long.sh replaces the variables with that script's single LOGIN_BANNER line, which is
    // why index 0 is checked below.
    ASSERT_EQ(map.ReadScript(path, variables), MAP_DONE);
    CDlgProperties dialog(kSerial, QIcon(), &map, &variables);
    showActive(&dialog);
    QWidget* editor = openEditor(dialog.grid(), "Greeting shown before the login prompt");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::mouseClick(dialog.buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // With nothing typed, committing the editor is not a change, and the stored text still has all
    // 40000 characters.
    EXPECT_FALSE(dialog.changed());
    EXPECT_EQ(variables[0].textValue, banner);
}

} // namespace
