/*
 * Checks the exact window title and that the main window's menu bar stays empty.
 */
#include "AppInfo.h"
#include "MainWindow.h"

#include <gtest/gtest.h>

namespace keyloom
{

TEST (AppInfo, WindowTitleIsNameBlankVersion)
{
    EXPECT_EQ (AppInfo::windowTitle(), "Keyloom V2.19");
}

TEST (MainWindowMenuBar, DeclaresNoMenus)
{
    MainApp::MainWindow::MenuBar menuBar;

    EXPECT_TRUE (menuBar.getMenuBarNames().isEmpty());

    // With no menu names, each index is out of range and must still give an empty menu.
    for (int index : { 0, 1, 7 })
        EXPECT_EQ (menuBar.getMenuForIndex (index, "File").getNumItems(), 0) << "menu " << index;
}

} // namespace keyloom
