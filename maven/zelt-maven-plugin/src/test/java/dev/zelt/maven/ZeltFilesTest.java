package dev.zelt.maven;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.InputStream;
import java.nio.file.Files;
import org.apache.maven.plugin.MojoFailureException;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class ZeltFilesTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private static final String[] CARRIED = {
        "bin/zelt.exe", "bin/zelt64.exe", "bin/zeltc.exe", "bin/zelt64c.exe",
        "tools/linux-x86_64/zelt-pack", "tools/linux-x86_64/zelt-exejar",
        "tools/windows-x64/zelt-pack.exe", "tools/windows-x64/zelt-exejar.exe",
        "cmake/ZeltSignStep.cmake",
    };

    // A build without -Dzelt.release (scripts/maven-plugin gives it) would make a plugin that
    // cannot pack: it fails here instead.
    @Test
    public void carriesTheArchivesLaunchersToolsAndSigningStep() throws Exception {
        for (String path : CARRIED) {
            try (InputStream in = ZeltFiles.class.getResourceAsStream("/zelt/" + path)) {
                assertTrue("the plugin does not carry " + path + ": build it with scripts/maven-plugin", in != null);
            }
        }
    }

    @Test
    public void copiesAToolOutReadyToRun() throws Exception {
        ZeltFiles files = new ZeltFiles(null, tmp.getRoot());
        File tool = files.file("tools/linux-x86_64/zelt-pack");
        assertEquals(new File(tmp.getRoot(), "tools/linux-x86_64/zelt-pack"), tool);
        assertTrue(tool.canExecute());
        try (InputStream in = ZeltFiles.class.getResourceAsStream("/zelt/tools/linux-x86_64/zelt-pack")) {
            assertArrayEquals(readAll(in), Files.readAllBytes(tool.toPath()));
        }
        assertFalse(new File(tool.getPath() + ".part").exists());
    }

    @Test
    public void anArchiveFolderWithoutTheFileIsNamed() throws Exception {
        File home = tmp.newFolder("zelt-0.1.0");
        Files.createDirectories(new File(home, "bin").toPath());
        Files.write(new File(home, "bin/zelt64.exe").toPath(), new byte[] {'M', 'Z'});
        ZeltFiles files = new ZeltFiles(home, tmp.newFolder("copies"));
        assertEquals(new File(home, "bin/zelt64.exe"), files.file("bin/zelt64.exe"));
        try {
            files.file("tools/linux-x86_64/zelt-pack");
            fail("no failure");
        } catch (MojoFailureException e) {
            assertTrue(e.getMessage(), e.getMessage().contains(home + " has no tools/linux-x86_64/zelt-pack"));
        }
    }

    private static byte[] readAll(InputStream in) throws Exception {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[65536];
        for (int read; (read = in.read(buffer)) > 0; ) bytes.write(buffer, 0, read);
        return bytes.toByteArray();
    }
}
