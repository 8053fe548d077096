package dev.zelt.maven;

import java.util.Locale;
import org.apache.maven.plugin.MojoFailureException;

/** The build machine, named as the release archive names the folders of its tools. */
final class BuildPlatform {
    static final String LINUX = "linux-x86_64";
    static final String WINDOWS = "windows-x64";

    private BuildPlatform() {}

    /** The tools' folder for a machine as Java names it, or null when the archive has none. */
    static String folderFor(String osName, String osArch) {
        String os = osName.toLowerCase(Locale.ROOT);
        String arch = osArch.toLowerCase(Locale.ROOT);
        boolean x64 = arch.equals("amd64") || arch.equals("x86_64");
        if (x64 && os.startsWith("linux")) return LINUX;
        if (x64 && os.startsWith("windows")) return WINDOWS;
        return null;
    }

    /** This machine's tools' folder; fails, saying what to do, on a machine they are not built for. */
    static String current() throws MojoFailureException {
        String osName = System.getProperty("os.name");
        String osArch = System.getProperty("os.arch");
        String folder = folderFor(osName, osArch);
        if (folder == null) {
            throw new MojoFailureException("Zelt's tools (zelt-pack, zelt-exejar) are built for Linux x86_64"
                    + " and Windows x64, not for " + osName + " " + osArch + ": build on one of those (a CI"
                    + " runner or a container), or build the tools for this machine from Zelt's source"
                    + " (cmake --preset tools) and name them with <zeltPack> and <zeltExejar>");
        }
        return folder;
    }

    /** A program's file name on the machine of `folder`. */
    static String programName(String folder, String tool) {
        return folder.equals(WINDOWS) ? tool + ".exe" : tool;
    }
}
