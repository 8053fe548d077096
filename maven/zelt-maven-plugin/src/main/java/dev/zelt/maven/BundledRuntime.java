package dev.zelt.maven;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.apache.maven.plugin.MojoFailureException;

/**
 * A Windows Java runtime shipped with the application as jre/ beside the exe, the folder the
 * launcher tries before any installed runtime.
 */
final class BundledRuntime {
    static final String FOLDER = "jre";

    private BundledRuntime() {}

    /**
     * Replaces `application`/jre with a copy of `runtime`: a runtime of an earlier build never
     * mixes with this one's files.
     */
    static void copy(File runtime, File application) throws MojoFailureException, IOException {
        if (!new File(runtime, "bin/java.dll").isFile()) {
            throw new MojoFailureException("<runtime> " + runtime + " is no Windows Java runtime: it has no"
                    + " bin\\java.dll (give the folder of a Windows JDK or JRE, or of an image made with jlink)");
        }
        Path target = new File(application, FOLDER).toPath();
        remove(target);
        Path source = runtime.toPath();
        try (Stream<Path> walk = Files.walk(source)) {
            for (Path from : walk.collect(Collectors.toList())) {
                Path to = target.resolve(source.relativize(from).toString());
                if (Files.isDirectory(from)) Files.createDirectories(to);
                else Files.copy(from, to, StandardCopyOption.COPY_ATTRIBUTES);
            }
        }
    }

    private static void remove(Path folder) throws IOException {
        if (!Files.exists(folder)) return;
        try (Stream<Path> walk = Files.walk(folder)) {
            List<Path> deepestFirst = walk.sorted(Comparator.reverseOrder()).collect(Collectors.toList());
            for (Path path : deepestFirst) Files.delete(path);
        }
    }
}
