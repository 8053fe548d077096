package dev.zelt.maven;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.List;
import java.util.Properties;
import org.apache.maven.plugin.MojoFailureException;

/**
 * The settings file beside the exe, written from the goal's parameters when it is given none: the
 * main class, the runtime versions it takes, the VM's options and the class path.
 */
final class SettingsFile {
    private final StringBuilder text = new StringBuilder();

    SettingsFile(String mainClass, String minVersion, String maxVersion, String vmParameters)
            throws MojoFailureException {
        section("Java Runtime Environment");
        key("Main Class", mainClass);
        key("Minimum Version", minVersion);
        key("Maximum Version", maxVersion);
        key("Virtual Machine Parameters", vmParameters);
    }

    /** Entries as the launcher takes them, relative to the exe's folder ("lib\\dep.jar"). */
    SettingsFile classPath(List<String> entries) throws MojoFailureException {
        for (String entry : entries) {
            if (entry.contains(";")) {
                throw new MojoFailureException("the class path entry \"" + entry + "\" holds a \";\", which"
                        + " separates entries in the settings file");
            }
        }
        if (!entries.isEmpty()) {
            section("Class Path");
            key("Class Path", String.join(";", entries));
        }
        return this;
    }

    String text() {
        return text.toString();
    }

    /**
     * The launcher reads a settings file in the system's code page, or as UTF-16 with a byte-order
     * mark: ASCII when that is all it holds, which reads alike in every code page, UTF-16 otherwise.
     */
    void write(File file) throws IOException {
        String content = text();
        boolean ascii = content.chars().allMatch(c -> c < 0x80);
        byte[] bytes = ascii ? content.getBytes(StandardCharsets.US_ASCII)
                             : ("\uFEFF" + content).getBytes(StandardCharsets.UTF_16LE);
        Files.createDirectories(file.getAbsoluteFile().getParentFile().toPath());
        Files.write(file.toPath(), bytes);
    }

    /**
     * The Java the project's classes are compiled for: maven.compiler.release, or in a build that
     * sets only source and target, maven.compiler.target.
     */
    static String compiledFor(Properties properties) {
        String release = properties.getProperty("maven.compiler.release");
        if (release != null && !release.trim().isEmpty()) return release;
        return properties.getProperty("maven.compiler.target");
    }

    /**
     * The "Minimum Version" for classes compiled with --release N: Java 8 and older name
     * themselves 1.N, as their runtimes are registered, and the launcher compares numbers.
     */
    static String minimumVersionFor(String release) {
        if (release == null || release.trim().isEmpty()) return null;
        String number = release.trim();
        if (number.startsWith("1.")) return number;
        return number.matches("[1-8]") ? "1." + number : number;
    }

    private void section(String name) {
        if (text.length() > 0) text.append("\r\n");
        text.append('[').append(name).append("]\r\n");
    }

    private void key(String name, String value) throws MojoFailureException {
        if (value == null || value.trim().isEmpty()) return;
        // A line break would end the value and begin a line of the value's making.
        if (value.indexOf('\r') >= 0 || value.indexOf('\n') >= 0) {
            throw new MojoFailureException("the value for \"" + name + "\" holds a line break; a settings"
                    + " file's value is one line");
        }
        text.append(name).append('=').append(value.trim()).append("\r\n");
    }
}
