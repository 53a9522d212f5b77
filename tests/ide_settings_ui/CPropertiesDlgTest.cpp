// The Properties dialog shows the two paths it was given, read-only.
#include "ide/settings/ui/CPropertiesDlg.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QLineEdit>

using namespace ide;

namespace {

// The Qt application has to exist before the dialog is built. The absolute path contains a space,
// and the edits are expected to show both strings unchanged while refusing edits.
TEST(CPropertiesDlg, ShowsBothPathsReadOnly)
{
    testsupport::qtApp();
    CPropertiesDlg dialog;
    dialog.SetAbsolutePath("/home/u/my project/src/main.c");
    dialog.SetRelativePath("src/main.c");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Properties");
    EXPECT_EQ(dialog.AbsolutePathEdit()->text().toStdString(), "/home/u/my project/src/main.c");
    EXPECT_EQ(dialog.RelativePathEdit()->text().toStdString(), "src/main.c");
    EXPECT_TRUE(dialog.AbsolutePathEdit()->isReadOnly());
    EXPECT_TRUE(dialog.RelativePathEdit()->isReadOnly());
}

} // namespace
