// The scenario harness: everything an end-to-end test of the launcher uses.
//
//   AppFolder app(L"MyApp.exe");              // the launcher, renamed, in a fresh folder
//   app.writeIni("[Application]\r\n...");
//   Process run = app.launch({.arguments = L"report.txt"});
//   auto box = run.waitForMessageBox();        // its windows, read as a user sees them
//   ASSERT_TRUE(box) << run.describe();
//   EXPECT_EQ(box->messageText(), L"...");
//   EXPECT_EQ(box->iconKind(), IconKind::Error);
//   box->clickButton(IDOK);                    // and answered as a user would
//   EXPECT_EQ(run.waitForExit(), 0xFFFFFFFFu);
#pragma once

#include "app_folder.h"
#include "folder_picker.h"
#include "harness_error.h"
#include "launch.h"
#include "scenario_paths.h"
#include "scoped_registry_key.h"
#include "screen_capture.h"
#include "startup_report.h"
#include "test_desktop.h"
#include "text_convert.h"
#include "timeouts.h"
#include "window.h"
