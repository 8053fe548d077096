// Numbers shared by the resource script and the code. The resource compiler
// understands only preprocessor definitions, so these stay #defines.
#pragma once

#define IDI_ZELT 1
#define IDR_BUILTIN_SETTINGS 1
#define RT_ZELT_SETTINGS 256

// Runtime-not-found dialog and its controls.
#define IDD_JRE_NOT_FOUND 201
#define IDC_JRE_PATH 201
#define IDC_BROWSE 202
#define IDC_MESSAGE 203
#define IDC_ERROR_ICON 204
#define IDC_DOWNLOAD_LINK 205
#define IDC_BROWSE_HINT 206
// What the search saw: the start-up report, written when clicked.
#define IDC_DETAILS_LINK 207

// Uncaught-exception dialog and its controls.
#define IDD_JAVA_EXCEPTION 231
#define IDC_STACK_TRACE 208
#define IDC_EXCEPTION_GROUP 209
#define IDC_EXCEPTION_INTRO 210
#define IDC_EXCEPTION_HINT 211
#define IDC_EXCEPTION_WARNING 212

// String table.
#define IDS_WINDOWS_EXCEPTION 202
#define IDS_JNI_EXCEPTION 203
#define IDS_JRE_NOT_FOUND_SERVER 206
#define IDS_JRE_NOT_FOUND 207
#define IDS_MODULE_PATH_FAILED 208
#define IDS_NO_CLASS_PATH 209
#define IDS_NO_MAIN_CLASS 210
#define IDS_MAIN_CLASS_NOT_LOADED 211
#define IDS_NO_CREATE_JAVA_VM 212
#define IDS_VM_NOT_CREATED 213
#define IDS_BROWSE_TITLE 214
#define IDS_MAIN_CLASS_NOT_FOUND 215
#define IDS_NO_MAIN_METHOD 216
#define IDS_LATEST_VERSION 217
#define IDS_MAXIMUM_VERSION 218
#define IDS_MINIMUM_VERSION 219
#define IDS_VERSION_REQUIRED 220
#define IDS_VERSION_BETWEEN 221
#define IDS_JVM_NOT_LOADED 222
#define IDS_REASON_UNKNOWN 225
#define IDS_REASON_DETACHED 226
#define IDS_REASON_VERSION 227
#define IDS_REASON_NO_MEMORY 228
#define IDS_REASON_EXISTS 229
#define IDS_REASON_INVALID 230
// Texts of our own, beyond the classic table.
#define IDS_JVM_THREAD_NOT_STARTED 240
#define IDS_PAIR_NOT_STARTED 241
// The runtime-not-found dialog's link, for the console twins' text.
#define IDS_DOWNLOAD_URL 242
// A jar that decides how the program starts ("Main Jar", java -jar), and why
// it cannot be read.
#define IDS_JAR_NOT_OPENED 260
#define IDS_JAR_NOT_READ 261
#define IDS_JAR_NO_MANIFEST 262
#define IDS_JAR_NO_MAIN_CLASS 263
#define IDS_ZIP_NOT_A_ZIP 264
#define IDS_ZIP_UNREADABLE 265
#define IDS_ZIP_CORRUPT 266
#define IDS_ZIP_ZIP64 267
#define IDS_ZIP_SEVERAL_DISKS 268
#define IDS_ZIP_TOO_LARGE 269
#define IDS_ZIP_UNSUPPORTED 270
#define IDS_MANIFEST_MALFORMED 271
#define IDS_OPTION_WITHOUT_VALUE 272
#define IDS_RESTART_LIMIT 250
#define IDS_RESTART_NOT_STARTED 251
// A message's second line in plain words: what a Windows error code means
// for a JVM library, and which settings file was looked for.
#define IDS_JVM_OTHER_PROCESSOR 280
#define IDS_JVM_DEPENDENCY_MISSING 281
#define IDS_NOT_A_JVM_LIBRARY 282
#define IDS_SETTINGS_FILE_MISSING 283
// A runtime folder that holds a runtime for Linux or macOS.
#define IDS_RUNTIME_FOR_OTHER_SYSTEM 284
// A service: its stop, and the commands that install, remove, start and
// stop it.
#define IDS_SERVICE_STOP_TIMEOUT 290
#define IDS_SERVICE_INSTALLED 291
#define IDS_SERVICE_REMOVED 292
#define IDS_SERVICE_NEEDS_ADMINISTRATOR 293
#define IDS_SERVICE_NOT_INSTALLED 294
#define IDS_SERVICE_NOT_REMOVED 295
#define IDS_SERVICE_SETTING_NOT_OFFERED 296
#define IDS_SERVICE_NEEDS_PAIR 297
#define IDS_SERVICE_RUNNING 298
#define IDS_SERVICE_STOPPED 299
#define IDS_SERVICE_ENDED_AT_START 300
#define IDS_SERVICE_EXIT_CODE 301
#define IDS_SERVICE_EXIT_ERROR 302
#define IDS_SERVICE_MISSING 303
#define IDS_SERVICE_ALREADY_RUNNING 304
#define IDS_SERVICE_NOT_RUNNING 305
#define IDS_SERVICE_CONTROL_NEEDS_ADMINISTRATOR 306
#define IDS_SERVICE_NOT_STARTED 307
#define IDS_SERVICE_NOT_STOPPED 308
