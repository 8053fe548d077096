package dev.zelt.maven;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.Collections;
import java.util.Properties;
import org.apache.maven.plugin.MojoFailureException;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class SettingsFileTest {
    @Rule public TemporaryFolder tmp = new TemporaryFolder();

    @Test
    public void writesTheKeysGivenInTheirSections() throws Exception {
        SettingsFile full = new SettingsFile("com.example.Main", "11", "any", "-Xmx50P \"-Dname=two words\"")
                .classPath(Arrays.asList("lib\\a-1.0.jar", "lib\\b.jar", "config"));
        assertEquals("[Java Runtime Environment]\r\n"
                + "Main Class=com.example.Main\r\n"
                + "Minimum Version=11\r\n"
                + "Maximum Version=any\r\n"
                + "Virtual Machine Parameters=-Xmx50P \"-Dname=two words\"\r\n"
                + "\r\n"
                + "[Class Path]\r\n"
                + "Class Path=lib\\a-1.0.jar;lib\\b.jar;config\r\n", full.text());
        // What is not given is left to the settings check, which names what is missing.
        SettingsFile bare = new SettingsFile(null, " ", "any", null).classPath(Collections.emptyList());
        assertEquals("[Java Runtime Environment]\r\nMaximum Version=any\r\n", bare.text());
    }

    @Test
    public void refusesValuesThatWouldMakeLinesOrEntriesOfTheirOwn() throws Exception {
        String[][] cases = {
            {"com.example.Main\r\nJRE Path=C:\\elsewhere", "-Xmx1g", "lib\\a.jar", "line break"},
            {"com.example.Main", "-Xmx1g\nMain Class=x.Y", "lib\\a.jar", "line break"},
            {"com.example.Main", "-Xmx1g", "lib\\a.jar;C:\\other.jar", "holds a \";\""},
        };
        for (String[] c : cases) {
            try {
                new SettingsFile(c[0], "1.8", "any", c[1]).classPath(Collections.singletonList(c[2]));
                fail("no failure for " + Arrays.toString(c));
            } catch (MojoFailureException e) {
                assertTrue(e.getMessage(), e.getMessage().contains(c[3]));
            }
        }
    }

    @Test
    public void minimumVersionOfACompilerReleaseIsTheRuntimesOwnName() {
        String[][] cases = {{"8", "1.8"}, {"7", "1.7"}, {"1.8", "1.8"}, {"9", "9"}, {"11", "11"}, {"17", "17"},
                            {" 21 ", "21"}, {"", null}, {null, null}};
        for (String[] c : cases) assertEquals(c[0], c[1], SettingsFile.minimumVersionFor(c[0]));
    }

    @Test
    public void compiledForTheReleaseElseTheTarget() {
        Properties both = new Properties();
        both.setProperty("maven.compiler.release", "11");
        both.setProperty("maven.compiler.target", "1.8");
        assertEquals("11", SettingsFile.compiledFor(both));
        Properties target = new Properties();
        target.setProperty("maven.compiler.target", "1.8");
        assertEquals("1.8", SettingsFile.compiledFor(target));
        assertEquals(null, SettingsFile.compiledFor(new Properties()));
    }

    @Test
    public void isAsciiWhenItCanBeElseUtf16WithAByteOrderMark() throws Exception {
        File ascii = new File(tmp.getRoot(), "folder/ascii.ini");
        new SettingsFile("a.Main", null, "any", null).write(ascii);
        assertArrayEquals("[Java Runtime Environment]\r\nMain Class=a.Main\r\nMaximum Version=any\r\n"
                .getBytes(StandardCharsets.US_ASCII), Files.readAllBytes(ascii.toPath()));
        File wide = tmp.newFile("wide.ini");
        SettingsFile greeting = new SettingsFile("a.Main", null, "any", "-Dgreeting=Grüße");
        greeting.write(wide);
        byte[] bytes = Files.readAllBytes(wide.toPath());
        assertEquals((byte) 0xFF, bytes[0]);
        assertEquals((byte) 0xFE, bytes[1]);
        assertEquals(greeting.text(), new String(bytes, 2, bytes.length - 2, StandardCharsets.UTF_16LE));
    }
}
