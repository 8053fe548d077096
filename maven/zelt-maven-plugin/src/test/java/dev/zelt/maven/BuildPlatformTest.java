package dev.zelt.maven;

import static org.junit.Assert.assertEquals;

import org.junit.Test;

public class BuildPlatformTest {
    @Test
    public void namesTheArchivesToolsFolderOrNone() {
        String[][] cases = {
            {"Linux", "amd64", "linux-x86_64"},
            {"Linux", "x86_64", "linux-x86_64"},
            {"Windows 11", "amd64", "windows-x64"},
            {"Windows Server 2022", "AMD64", "windows-x64"},
            {"Linux", "aarch64", null},
            {"Windows 11", "aarch64", null},
            {"Windows 10", "x86", null},
            {"Mac OS X", "x86_64", null},
            {"Mac OS X", "aarch64", null},
            {"FreeBSD", "amd64", null},
        };
        for (String[] c : cases) assertEquals(c[0] + " " + c[1], c[2], BuildPlatform.folderFor(c[0], c[1]));
        assertEquals("zelt-pack.exe", BuildPlatform.programName("windows-x64", "zelt-pack"));
        assertEquals("zelt-pack", BuildPlatform.programName("linux-x86_64", "zelt-pack"));
    }
}
