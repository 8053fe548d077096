package dev.zelt.maven;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.apache.maven.plugin.MojoFailureException;

/**
 * The application folder's lib/: the jars the application runs with, and no other, so that a
 * dependency dropped from the project leaves the folder too.
 */
final class LibraryFolder {
    private LibraryFolder() {}

    /** Copies `jars` into `folder` and removes its other jars; returns the names, in order. */
    static List<String> fill(File folder, List<File> jars) throws MojoFailureException, IOException {
        Map<String, File> byName = new LinkedHashMap<>();
        for (File jar : jars) {
            File earlier = byName.put(jar.getName(), jar);
            if (earlier != null) {
                throw new MojoFailureException("two runtime dependencies are both named " + jar.getName() + " ("
                        + earlier + " and " + jar + "), and lib/ can hold only one: exclude one of them");
            }
        }
        Files.createDirectories(folder.toPath());
        File[] present = folder.listFiles((dir, name) -> name.endsWith(".jar"));
        for (File old : present == null ? new File[0] : present) {
            if (!byName.containsKey(old.getName())) Files.delete(old.toPath());
        }
        for (Map.Entry<String, File> jar : byName.entrySet()) {
            Files.copy(jar.getValue().toPath(), new File(folder, jar.getKey()).toPath(),
                    StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.COPY_ATTRIBUTES);
        }
        return new ArrayList<>(byName.keySet());
    }
}
