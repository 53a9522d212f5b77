// The message-box service: the unattended answers on standard error, and the test answerer.
#include "platform/MessageBox.h"
#include "platform/MessageBoxAnswerer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One row gives the style passed and the answer expected when no presenter is installed.
struct UnattendedCase {
    unsigned style;
    int answer;
};

class Unattended : public testing::TestWithParam<UnattendedCase> {};

TEST_P(Unattended, WritesCaptionAndTextAndAnswersAsClosingWithoutChoosing)
{
    testing::internal::CaptureStderr();
    int answer = messageBox("Remove the file?\nIt cannot be undone.", "Tessaly", GetParam().style);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, GetParam().answer);
    // The caption and text are joined by ": ", and the text's own line break is written unchanged.
    EXPECT_EQ(written, "Tessaly: Remove the file?\nIt cannot be undone.\n");
}

// The answer does not depend on icon flags or on the default button. MB_YESNO | MB_DEFBUTTON1
// still yields IDNO, like closing the box. OK-Cancel and Yes-No-Cancel boxes yield IDCANCEL, and a
// lone OK yields IDOK.
INSTANTIATE_TEST_SUITE_P(Cases, Unattended,
                         testing::Values(UnattendedCase{MB_OK, IDOK}, UnattendedCase{MB_OK | MB_ICONERROR, IDOK},
                                         UnattendedCase{MB_OKCANCEL, IDCANCEL},
                                         UnattendedCase{MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDNO},
                                         UnattendedCase{MB_YESNO | MB_DEFBUTTON1, IDNO},
                                         UnattendedCase{MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL}));

// A box that names no caption has the program's, on standard error as on the screen (the
// presenter gets it); one that names its own keeps it.
TEST(DefaultCaption, IsThatOfEveryBoxThatNamesNone)
{
    // The default caption is process-wide state, which is why it is set back to "" at the end.
    setDefaultCaption("Tessaly");
    testing::internal::CaptureStderr();
    messageBox("This is not a valid project file", {}, MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tessaly: This is not a valid project file\n");
    {
        MessageBoxAnswerer answerer;
        // An empty caption counts as naming none, the same as {}.
        messageBox("no caption", "", MB_OK);
        messageBox("its own", "New File", MB_OK);
        const auto shown = answerer.shown();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].caption, "Tessaly");
        EXPECT_EQ(shown[1].caption, "New File");
    }
    setDefaultCaption("");
}

TEST(MessageBoxAnswerer, RecordsEveryBoxAnswersInOrderAndPutsThePreviousPresenterBack)
{
    {
        // The answerer queues its answers in order and records every box shown while it is the
        // presenter.
        MessageBoxAnswerer outer({IDYES});
        {
            // The inner answerer replaces the outer one until its scope ends.
            MessageBoxAnswerer answerer({IDNO, IDOK});
            EXPECT_EQ(messageBox("first", "A", MB_YESNO), IDNO);
            EXPECT_EQ(messageBox("second", "B", MB_OKCANCEL), IDOK);
            EXPECT_EQ(messageBox("third", "C", MB_YESNOCANCEL), IDCANCEL); // answers ran out
            // answer() appends to the queue after it has run dry.
            answerer.answer(IDYES);
            EXPECT_EQ(messageBox("fourth", "D", MB_YESNO | MB_ICONQUESTION), IDYES);
            EXPECT_EQ(answerer.texts(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
            auto shown = answerer.shown();
            ASSERT_EQ(shown.size(), 4u);
            EXPECT_EQ(shown[3].caption, "D");
            EXPECT_EQ(shown[3].style, MB_YESNO | MB_ICONQUESTION);
        }
        // With the inner answerer gone, the outer one is again the presenter and gives its queued
        // IDYES, recording only this box.
        EXPECT_EQ(messageBox("to the outer one", "E", MB_YESNO), IDYES);
        EXPECT_EQ(outer.texts(), (std::vector<std::string>{"to the outer one"}));
    }
    testing::internal::CaptureStderr();
    // With no answerer left, boxes go back to standard error and yield IDNO for Yes-No.
    EXPECT_EQ(messageBox("unattended again", "F", MB_YESNO), IDNO);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unattended again"), std::string::npos);
}

} // namespace
