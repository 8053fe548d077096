#pragma once
// zelt-pack's name and usage, for what it tells its caller.
#include "common/tool.h"

namespace zelt::pack {

inline constexpr tools::Tool zeltPack{
    "zelt-pack",
    "usage:\n"
    "  zelt-pack LAUNCHER OUTPUT [option VALUE]...\n"
    "      writes OUTPUT, the launcher (zelt.exe or zelt64.exe) with the application's resources:\n"
    "        --icon FILE.ico            the icon\n"
    "        --version A[.B[.C[.D]]][QUALIFIER]  the file and product version (missing numbers are zeros);\n"
    "                                   the product version text keeps a qualifier (1.0.0-SNAPSHOT)\n"
    "        --product-name TEXT   --company TEXT   --description TEXT   --copyright TEXT\n"
    "        --original-name NAME       default: OUTPUT's file name\n"
    "        --execution-level LEVEL    asInvoker, highestAvailable or requireAdministrator\n"
    "        --builtin-settings FILE    settings carried inside the exe (UTF-8, or UTF-16 LE with BOM)\n"
    "        --download-url URL         the runtime-not-found dialog's link (http or https)\n"
    "        --jar FILE.jar             appended to the exe, which runs it: \"Embedded Jar=yes\" is added\n"
    "                                   to the built-in settings unless they name the key\n"
    "        --ini FILE.ini             the settings file beside the exe: checked, not packed, and\n"
    "                                   written beside OUTPUT under its name (MyApp64.exe: MyApp64.ini)\n"
    "        --check-settings FILE.ini  the same, checked only (it gets beside the exe some other way)\n"
    "        --app-folder DIR           the folder the exe runs from, whose jars the settings' \"Main Jar\"\n"
    "                                   and \"Class Path\" name (default: OUTPUT's folder)\n"
    "        --runtime DIR              a Windows Java runtime (a jlink image) copied into the app folder\n"
    "                                   as runtime\\, \"JRE Path=runtime\" added to the built-in settings\n"
    "                                   unless they name the key; checked first: a runtime for the exe's\n"
    "                                   processor (its jvm.dll), with a release file, inside the version range\n"
    "        --strict                   what the settings check finds is an error, not a warning\n"
    "      what is not given stays as the launcher has it\n"
    "  zelt-pack --check [--strict] [--builtin-settings FILE] [--jar FILE.jar] [--download-url URL]\n"
    "                    [--app-folder DIR] [--runtime DIR --machine x64|x86] [FILE.ini...]\n"
    "      checks settings as packing does: each FILE.ini as the one beside the exe, over the\n"
    "      built-in settings and with the jar and download address given (the built-in settings\n"
    "      alone without FILE.ini), with the jars of its class path in DIR (default: the folder\n"
    "      of each FILE.ini)\n"
    "  zelt-pack --jar-settings OUTPUT [FILE]\n"
    "      writes OUTPUT: the built-in settings FILE (or none) as packing with --jar writes them,\n"
    "      for a launcher compiled with its resources\n"
    "  zelt-pack --runtime-settings OUTPUT [FILE]\n"
    "      the same with \"JRE Path=runtime\", for a launcher compiled with a bundled runtime\n"
    "  zelt-pack --installer --app-folder DIR --exe NAME.exe --company TEXT --version A.B.C[.D] [option]... OUT.msi\n"
    "      writes OUT.msi (and its source OUT.wxs) with wixl: the folder's files installed per machine under\n"
    "      Program Files\\COMPANY\\PRODUCT, a Start-menu shortcut, the Apps & features entry, upgrades:\n"
    "        --product-name TEXT        default: \"Product Name\" of NAME.ini, else NAME\n"
    "        --upgrade-code GUID        the same for every version; default: \"Product Code\" of NAME.ini\n"
    "        --icon FILE.ico            default: the exe's icon\n"
    "        --description TEXT   --help-url URL   --update-url URL   --about-url URL\n"
    "        --desktop-shortcut         a desktop shortcut too\n"
    "        --association EXT=TEXT     documents .EXT open with the exe (\"%1\"), described as TEXT; repeatable\n"
    "        --wixl PROGRAM             default: wixl on PATH\n"
    "  zelt-pack --list EXE\n"
    "      prints the resources that packing sets, one a line, for comparing two executables\n",
};

}  // namespace zelt::pack
