/*
 * Tests CVarsMap, which reads a map file of section, subsection and variable definitions and keeps
 * them in sections, subsections and definitions. The tests also check lookups by name and by id,
 * and the MapResult and errorText that each load leaves. The fixture writes the XML into a
 * temporary file and loads it into one map per test, so a second Load in a test acts on what the
 * first one left. The last test loads the kit's own map file and checks that it is consistent.
 */
#include "panel/CVarsMap.h"
#include "panel/VarTypes.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace brevik;

using testsupport::TempDir;

// Every Load writes to the same file name, so each call overwrites the file the previous call
// read.
class LoadMapTest : public ::testing::Test {
protected:
    MapResult Load(const std::string& xml)
    {
        return map.LoadMap(dir.write("varsmap.xml", xml));
    }

    TempDir dir;
    CVarsMap map;
};

TEST_F(LoadMapTest, ReadsSectionsSubsectionsAndDefinitionsUnderAnyRoot)
{
    // The root element may have any name, and a declaration or comment may come before it. A
    // variable may come before the section it names. The section nested inside group is not
    // collected, so only id 3 is found and id 9 is not.
    ASSERT_EQ(Load("<?xml version=\"1.0\"?>\n<!-- map -->\n<board>\n"
                   "<variable><name>IP</name><type>IPADDR</type><section>3</section><subsection>7</subsection></variable>\n"
                   "<section><name id=\"3\">Network</name><iconid>2</iconid><description>Board's net</description></section>\n"
                   "<subsection><name id=\"7\">Addresses</name></subsection>\n"
                   "<group><section><name id=\"9\">Hidden</name><iconid>1</iconid></section></group>\n"
                   "</board>"),
              MAP_DONE)
        << map.errorText;
    ASSERT_EQ(map.sections.size(), 1u);
    EXPECT_EQ(map.sections[0].id, 3);
    EXPECT_EQ(map.sections[0].name, "Network");
    EXPECT_EQ(map.sections[0].iconId, 2);
    // A description keeps "&apos;" as written, unlike allowed values, which are decoded.
    EXPECT_EQ(map.sections[0].description, "Board&apos;s net");
    ASSERT_EQ(map.subsections.size(), 1u);
    EXPECT_EQ(map.subsections[0].id, 7);
    EXPECT_EQ(map.subsections[0].name, "Addresses");
    ASSERT_EQ(map.definitions.size(), 1u);
    const CVariable& ip = map.definitions[0];
    EXPECT_EQ(ip.name, "IP");
    EXPECT_EQ(ip.type, VAR_IPADDR);
    EXPECT_EQ(ip.section, 3);
    EXPECT_EQ(ip.subsection, 7);
    EXPECT_EQ(ip.description, "");
    EXPECT_TRUE(map.errorText.empty());
}

TEST_F(LoadMapTest, ReadsTypesAndAllowedValues)
{
    ASSERT_EQ(Load("<m>"
                   "<variable><name>L</name><type>LIST</type><section>1</section><subsection>1</subsection>"
                   "<value1>a&amp;b</value1><value2>&lt;two&gt;</value2><value4>four</value4></variable>"
                   "<variable><name>Y</name><type>bool_yn</type><section>1</section><subsection>1</subsection>"
                   "<value1>ignored</value1></variable>"
                   "<variable><name>U</name><type>FLOAT</type><section>1</section><subsection>1</subsection></variable>"
                   "<variable><name>y</name><type>TEXT</type><section>2</section><subsection>1</subsection></variable>"
                   "</m>"),
              MAP_DONE);
    ASSERT_EQ(map.definitions.size(), 4u);
    // Allowed values are the texts that go into the script: decoded.
    EXPECT_EQ(map.definitions[0].values, (std::vector<std::string>{"a&b", "<two>"}));
    EXPECT_EQ(map.definitions[1].type, VAR_BOOL_YN);
    EXPECT_TRUE(map.definitions[1].values.empty());
    EXPECT_EQ(map.definitions[2].type, VAR_UNKNOWN);

    CVariable found;
    // Names match in any case and the first definition wins, so "Y" finds the BOOL_YN one and not
    // the TEXT one named "y". When nothing is found, the output is left as it was.
    ASSERT_EQ(map.FindVariable("Y", found), MAP_DONE);
    EXPECT_EQ(found.type, VAR_BOOL_YN); // the first of the two definitions
    ASSERT_EQ(map.FindVariable("l", found), MAP_DONE);
    EXPECT_EQ(found.name, "L");
    found.name = "untouched";
    EXPECT_EQ(map.FindVariable("NONE", found), MAP_NOT_FOUND);
    EXPECT_EQ(found.name, "untouched");
}

TEST_F(LoadMapTest, LooksUpSectionsAndSubsectionsById)
{
    ASSERT_EQ(Load("<m><section><name id=\"1\">A</name><iconid>0</iconid></section>"
                   "<section><name id=\"1\">B</name><iconid>1</iconid></section>"
                   "<section><name id=\"2\">C</name><iconid>7</iconid></section>"
                   "<section><name id=\"3\">D</name><iconid>-1</iconid></section>"
                   "<subsection><name id=\"4\">S</name></subsection></m>"),
              MAP_DONE);
    s_Section section;
    // When ids repeat, the first section is returned. Icon ids 7 and -1 both come back as 0. A
    // failed lookup leaves section as the previous call set it, here "D".
    ASSERT_EQ(map.GetSection(1, section), MAP_DONE);
    EXPECT_EQ(section.name, "A");
    // A section icon outside the five there are shows the first.
    ASSERT_EQ(map.GetSection(2, section), MAP_DONE);
    EXPECT_EQ(section.iconId, 0);
    ASSERT_EQ(map.GetSection(3, section), MAP_DONE);
    EXPECT_EQ(section.iconId, 0);
    EXPECT_EQ(map.GetSection(5, section), MAP_NOT_FOUND);
    EXPECT_EQ(section.name, "D");

    s_SubSection subsection;
    ASSERT_EQ(map.GetSubSection(4, subsection), MAP_DONE);
    EXPECT_EQ(subsection.name, "S");
    // GetSubSection searches only subsections, so a section's id is not found there.
    EXPECT_EQ(map.GetSubSection(1, subsection), MAP_NOT_FOUND);
}

TEST_F(LoadMapTest, FailsWithItsResultAndText)
{
    // Failures come in two forms. Parse errors take this prefix followed by a description. A
    // section without iconid, an id on the section instead of on its name, a subsection name
    // without an id, or a variable without a subsection gives only "MAP file has wrong data.".
    const std::string errors = "MAP file has errors.\nError description: ";
    struct Case {
        const char* xml;
        MapResult result;
        std::string text;
    } cases[] = {
        // Only a whole document is a map.
        {"", MAP_FILE_BAD, errors + "The file holds no element."},
        {"no element here", MAP_FILE_BAD, errors + "The file holds no element."},
        {"<!-- only a comment -->", MAP_FILE_BAD, errors + "The file holds no element."},
        {"\x7f" "ELF\x02\x01<\x01\x00\x00", MAP_FILE_BAD,
         errors + "The file is not a text: it holds the byte 0x02 at offset 4."},
        {"<m><section><name id=\"1\">A</name><iconid>0</iconid></section>", MAP_FILE_BAD,
         errors + "The text ends before </m>."},
        {"<m><section><name id=\"1\">A</name>", MAP_FILE_BAD, errors + "The text ends before </section>."},
        {"<m><section><name id=\"1\">A", MAP_FILE_BAD, errors + "The text ends before </name>."},
        {"<m><!-- <section><name id=\"1\">A</name><iconid>0</iconid></section></m>", MAP_FILE_BAD,
         errors + "The text ends inside a comment."},
        {"<!-- open <m></m>", MAP_FILE_BAD, errors + "The text ends inside a comment."},
        {"<m><![CDATA[ x </m>", MAP_FILE_BAD, errors + "The text ends inside a CDATA section."},
        {"<m></m><n></n>", MAP_FILE_BAD, errors + "Something other than a comment follows </m>."},
        {"<m></m> <!-- end --> <?pi?>", MAP_DONE, ""},
        {"<m><section><name id=\"1\">A</name></section></m>", MAP_FILE_BAD, "MAP file has wrong data."},
        {"<m><section id=\"1\"><name>A</name><iconid>0</iconid></section></m>", MAP_FILE_BAD, "MAP file has wrong data."},
        {"<m><subsection><name>A</name></subsection></m>", MAP_FILE_BAD, "MAP file has wrong data."},
        {"<m><variable><name>A</name><type>INT</type><section>1</section></variable></m>", MAP_FILE_BAD,
         "MAP file has wrong data."},
        {"<m><section></m>", MAP_FILE_BAD, errors + "'<section> ... </m>' is not wel-formed."},
        {"<m><section><name id=\"1\">A</name><iconid>0</iconid></section><variable><na", MAP_FILE_BAD,
         errors + "The text ends inside a tag."},
        {"<m><section><name id=\"1", MAP_FILE_BAD, errors + "The text ends inside a tag."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.xml), c.result) << c.xml;
        // errorText is checked on success too: the successful case must leave it empty after the
        // failing cases before it.
        EXPECT_EQ(map.errorText, c.text) << c.xml;
    }
}

TEST_F(LoadMapTest, ABadMapKeepsWhatWasLoadedBefore)
{
    ASSERT_EQ(Load("<m><section><name id=\"1\">A</name><iconid>0</iconid></section></m>"), MAP_DONE);
    // The load that fails leaves the sections of the last good load in place.
    EXPECT_EQ(Load("<m><section><name id=\"2\">B</name><iconid>0</iconid></section><vari"), MAP_FILE_BAD);
    ASSERT_EQ(map.sections.size(), 1u);
    EXPECT_EQ(map.sections[0].name, "A");
}

TEST_F(LoadMapTest, JoinsTheLinesOfTheFile)
{
    // CR and LF are dropped, not turned into spaces, so the two lines of the name join as
    // "Serialconsole".
    ASSERT_EQ(Load("<m>\r\n<section><name id=\"1\">Serial\r\nconsole</name>\n<iconid>1</iconid></section></m>\r\n"), MAP_DONE);
    EXPECT_EQ(map.sections[0].name, "Serialconsole");
}

TEST_F(LoadMapTest, ReportsAMissingOrUnreadableFile)
{
    std::string missing = dir.file("none.xml");
    EXPECT_EQ(map.LoadMap(missing), MAP_FILE_MISSING);
    EXPECT_EQ(map.errorText, "Source file doesn't exists.\nFull Path: " + missing);
    // A directory is reported as missing, like a path that does not exist.
    EXPECT_EQ(map.LoadMap(dir.str()), MAP_FILE_MISSING);

    // This path exists but does not open as a map file, which gives MAP_CANNOT_OPEN and a text
    // that starts with the path and goes on with the system's error description.
    EXPECT_EQ(map.LoadMap("/proc/self/mem"), MAP_CANNOT_OPEN);
    EXPECT_EQ(map.errorText.rfind("Cannot open a file:\n/proc/self/mem\nError description: ", 0), 0u) << map.errorText;
}

// Loads the map shipped under kit/panel from the source tree. It requires the four named sections,
// all eight type numbers, a section and a subsection that exist for every variable, and allowed
// values on LIST variables only.
TEST(KitMap, DescribesTheBoardWithEveryTypeInKnownSections)
{
    CVarsMap map;
    std::string path = (testsupport::sourceDir() / "kit/panel/varsmap.xml").string();
    ASSERT_EQ(map.LoadMap(path), MAP_DONE) << map.errorText;

    std::set<std::string> sectionNames;
    for (const s_Section& s : map.sections)
        sectionNames.insert(s.name);
    for (const char* wanted : {"Network", "Serial console", "Boot", "Display"})
        EXPECT_TRUE(sectionNames.count(wanted)) << wanted;

    std::set<int> types;
    for (const CVariable& v : map.definitions) {
        types.insert(v.type);
        s_Section section;
        s_SubSection subsection;
        EXPECT_EQ(map.GetSection(v.section, section), MAP_DONE) << v.name;
        EXPECT_EQ(map.GetSubSection(v.subsection, subsection), MAP_DONE) << v.name;
        EXPECT_EQ(v.type == VAR_LIST, !v.values.empty()) << v.name;
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}
