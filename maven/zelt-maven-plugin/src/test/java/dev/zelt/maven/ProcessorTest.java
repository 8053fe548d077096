package dev.zelt.maven;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.util.Arrays;
import java.util.Collections;
import org.apache.maven.plugin.MojoFailureException;
import org.junit.Test;

public class ProcessorTest {
    @Test
    public void namedInTheArchivesOrderX64AloneWithoutAName() throws Exception {
        assertEquals(Collections.singletonList(Processor.X64), Processor.named(null));
        assertEquals(Collections.singletonList(Processor.X64), Processor.named(Collections.emptyList()));
        assertEquals(Arrays.asList(Processor.X86, Processor.X64), Processor.named(Arrays.asList("X64", " x86", "x64")));
        try {
            Processor.named(Collections.singletonList("arm64"));
            fail("no failure");
        } catch (MojoFailureException e) {
            assertTrue(e.getMessage(), e.getMessage().contains("\"arm64\""));
        }
    }

    @Test
    public void launcherAndExeNameOfEach() {
        assertEquals("bin/zelt64.exe", Processor.X64.launcher(false));
        assertEquals("bin/zelt64c.exe", Processor.X64.launcher(true));
        assertEquals("bin/zeltc.exe", Processor.X86.launcher(true));
        assertEquals("hello.exe", Processor.X64.exeName("hello", false));
        assertEquals("hello64.exe", Processor.X64.exeName("hello", true));
        assertEquals("hello.exe", Processor.X86.exeName("hello", true));
    }
}
