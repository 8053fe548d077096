package dev.zelt.maven;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import org.apache.maven.plugin.MojoFailureException;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class BundledRuntimeTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    private void write(String path, String content) throws Exception {
        File file = new File(tmp.getRoot(), path);
        Files.createDirectories(file.getParentFile().toPath());
        Files.write(file.toPath(), content.getBytes(StandardCharsets.UTF_8));
    }

    @Test
    public void replacesTheRuntimeOfAnEarlierBuild() throws Exception {
        write("runtime/bin/java.dll", "java");
        write("runtime/bin/server/jvm.dll", "jvm");
        write("app/jre/bin/old.dll", "old");
        File app = new File(tmp.getRoot(), "app");
        BundledRuntime.copy(new File(tmp.getRoot(), "runtime"), app);
        assertArrayEquals("jvm".getBytes(StandardCharsets.UTF_8),
                Files.readAllBytes(new File(app, "jre/bin/server/jvm.dll").toPath()));
        assertTrue(new File(app, "jre/bin/java.dll").isFile());
        assertFalse(new File(app, "jre/bin/old.dll").exists());
    }

    @Test
    public void refusesAFolderThatIsNoWindowsRuntime() throws Exception {
        write("linux-jdk/bin/java", "elf");
        write("app/jre/bin/java.dll", "kept");
        try {
            BundledRuntime.copy(new File(tmp.getRoot(), "linux-jdk"), new File(tmp.getRoot(), "app"));
            fail("a runtime without bin\\java.dll was taken");
        } catch (MojoFailureException e) {
            assertTrue(e.getMessage(), e.getMessage().contains("has no bin\\java.dll"));
        }
        assertTrue("the earlier runtime was removed before the check", new File(tmp.getRoot(), "app/jre/bin/java.dll").isFile());
    }
}
