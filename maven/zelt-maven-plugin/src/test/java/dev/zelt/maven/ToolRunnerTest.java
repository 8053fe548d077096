package dev.zelt.maven;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.apache.maven.plugin.MojoFailureException;
import org.junit.Assume;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class ToolRunnerTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    @Test
    public void passesEachLineOnAsItComesAndEndsWithTheExitCode() throws Exception {
        Assume.assumeTrue(new java.io.File("/bin/sh").canExecute());
        List<String> seen = new ArrayList<>();
        // The program's input is empty: one that reads it ends at once instead of waiting.
        ToolRunner.Result result = ToolRunner.run(Arrays.asList("/bin/sh", "-c",
                "echo one; echo two >&2; cat; echo \"$1\"; exit 3", "sh", "a b"), tmp.getRoot(), seen::add);
        assertEquals(Arrays.asList("one", "two", "a b"), seen);
        assertEquals(seen, result.lines);
        assertEquals(3, result.exitCode);
        assertEquals("one\ntwo\na b", result.output());
    }

    @Test
    public void aProgramThatDoesNotStartFailsNamingIt() {
        try {
            ToolRunner.run(Arrays.asList(tmp.getRoot() + "/no-such-tool"), tmp.getRoot(), line -> {});
            fail("no failure");
        } catch (MojoFailureException e) {
            assertTrue(e.getMessage(), e.getMessage().startsWith("cannot run " + tmp.getRoot() + "/no-such-tool"));
        }
    }
}
