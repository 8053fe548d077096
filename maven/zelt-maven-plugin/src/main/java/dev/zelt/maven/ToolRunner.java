package dev.zelt.maven;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.function.Consumer;
import org.apache.maven.plugin.MojoFailureException;

/** Runs one program of the build machine, each line of its output passed on as it comes. */
final class ToolRunner {
    /** What a run printed (standard output and error, in order) and how it ended. */
    static final class Result {
        final int exitCode;
        final List<String> lines;

        Result(int exitCode, List<String> lines) {
            this.exitCode = exitCode;
            this.lines = Collections.unmodifiableList(lines);
        }

        String output() {
            return String.join("\n", lines);
        }
    }

    private ToolRunner() {}

    /** Nothing is written to the program's input: it never waits for an answer. */
    static Result run(List<String> command, File workDir, Consumer<String> eachLine) throws MojoFailureException {
        ProcessBuilder builder = new ProcessBuilder(command).directory(workDir).redirectErrorStream(true)
                .redirectInput(ProcessBuilder.Redirect.from(nullDevice()));
        List<String> lines = new ArrayList<>();
        try {
            Process process = builder.start();
            try (BufferedReader out = new BufferedReader(
                    new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line; (line = out.readLine()) != null; ) {
                    eachLine.accept(line);
                    lines.add(line);
                }
            }
            return new Result(process.waitFor(), lines);
        } catch (IOException e) {
            throw new MojoFailureException("cannot run " + command.get(0) + ": " + e.getMessage(), e);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new MojoFailureException("interrupted while " + command.get(0) + " ran", e);
        }
    }

    private static File nullDevice() {
        return new File(File.separatorChar == '\\' ? "NUL" : "/dev/null");
    }
}
