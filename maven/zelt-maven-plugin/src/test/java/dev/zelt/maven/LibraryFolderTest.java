package dev.zelt.maven;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import org.apache.maven.plugin.MojoFailureException;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class LibraryFolderTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private File jar(String folder, String name, String content) throws Exception {
        File file = new File(tmp.getRoot(), folder + "/" + name);
        Files.createDirectories(file.getParentFile().toPath());
        Files.write(file.toPath(), content.getBytes(StandardCharsets.UTF_8));
        return file;
    }

    @Test
    public void holdsTheJarsGivenAndNoJarOfAnEarlierBuild() throws Exception {
        File lib = new File(tmp.getRoot(), "app/lib");
        File a = jar("repo/a", "a-1.0.jar", "a");
        File b = jar("repo/b", "b-2.0.jar", "b");
        LibraryFolder.fill(lib, Arrays.asList(a, b));
        File notes = jar("app/lib", "notes.txt", "kept");
        File b1 = jar("repo/b", "b-2.1.jar", "b, newer");
        assertEquals(Arrays.asList("b-2.1.jar", "a-1.0.jar"), LibraryFolder.fill(lib, Arrays.asList(b1, a)));
        assertFalse(new File(lib, "b-2.0.jar").exists());
        assertEquals("b, newer", new String(Files.readAllBytes(new File(lib, "b-2.1.jar").toPath()), StandardCharsets.UTF_8));
        assertTrue(notes.exists());
    }

    @Test
    public void refusesTwoJarsOfOneName() throws Exception {
        File first = jar("repo/x", "util-1.0.jar", "x");
        File second = jar("repo/y", "util-1.0.jar", "y");
        try {
            LibraryFolder.fill(new File(tmp.getRoot(), "lib"), Arrays.asList(first, second));
            fail("no failure");
        } catch (MojoFailureException e) {
            assertTrue(e.getMessage(), e.getMessage().contains("both named util-1.0.jar"));
            assertTrue(e.getMessage(), e.getMessage().contains(second.getPath()));
        }
    }
}
