package dev.zelt.maven;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import org.apache.maven.plugin.MojoFailureException;

/** A processor an exe is made for, with the release archive's launchers for it. */
enum Processor {
    X86("x86", "zelt.exe", "zeltc.exe"),
    X64("x64", "zelt64.exe", "zelt64c.exe");

    private final String name;
    private final String guiLauncher;
    private final String consoleLauncher;

    Processor(String name, String guiLauncher, String consoleLauncher) {
        this.name = name;
        this.guiLauncher = guiLauncher;
        this.consoleLauncher = consoleLauncher;
    }

    /** The launcher's path in the release archive. */
    String launcher(boolean console) {
        return "bin/" + (console ? consoleLauncher : guiLauncher);
    }

    /**
     * The exe's file name: the x64 one of a pair gets "64" after the name, so that both lie in one
     * folder as hello.exe and hello64.exe.
     */
    String exeName(String stem, boolean pair) {
        return stem + (pair && this == X64 ? "64" : "") + ".exe";
    }

    @Override
    public String toString() {
        return name;
    }

    /** The processors named, in the archive's order; x64 alone when none is. */
    static List<Processor> named(List<String> names) throws MojoFailureException {
        if (names == null || names.isEmpty()) return Collections.singletonList(X64);
        List<Processor> found = new ArrayList<>();
        for (String given : names) {
            Processor processor = byName(given.trim().toLowerCase(Locale.ROOT));
            if (!found.contains(processor)) found.add(processor);
        }
        Collections.sort(found);
        return found;
    }

    private static Processor byName(String name) throws MojoFailureException {
        for (Processor processor : values()) {
            if (processor.name.equals(name)) return processor;
        }
        throw new MojoFailureException("<architectures> names \"" + name + "\": the launchers are built for x86"
                + " and x64");
    }
}
