package dev.zelt.maven;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;

/**
 * The release archive's files that the goals use, by their path in the archive ("bin/zelt64.exe",
 * "tools/linux-x86_64/zelt-pack"): from an unpacked archive when one is named, else those this
 * plugin carries in its jar, copied into the build folder first.
 */
final class ZeltFiles {
    private final File home;
    private final File copies;

    /** `home`: the unpacked archive, or null for the plugin's own files, copied into `copies`. */
    ZeltFiles(File home, File copies) {
        this.home = home;
        this.copies = copies;
    }

    File file(String path) throws MojoFailureException, MojoExecutionException {
        if (home == null) return copyOut(path);
        File file = new File(home, path);
        if (!file.isFile()) {
            throw new MojoFailureException("the Zelt folder " + home + " has no " + path + ": <zeltHome> names"
                    + " the unpacked release archive (the folder zelt-<version> with bin/ and tools/)");
        }
        return file;
    }

    private File copyOut(String path) throws MojoExecutionException {
        File target = new File(copies, path);
        try (InputStream in = ZeltFiles.class.getResourceAsStream("/zelt/" + path)) {
            if (in == null) throw new MojoExecutionException("this build of the plugin carries no " + path);
            Files.createDirectories(target.getParentFile().toPath());
            // Through another name: a tool half written must never be found and run.
            File part = new File(target.getPath() + ".part");
            Files.copy(in, part.toPath(), StandardCopyOption.REPLACE_EXISTING);
            // A jar keeps no file modes: the tools are made executable again.
            if (path.startsWith("tools/") && !part.setExecutable(true, false)) {
                throw new IOException("cannot make " + part + " executable");
            }
            Files.move(part.toPath(), target.toPath(), StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            throw new MojoExecutionException("cannot copy " + path + " out of the plugin to " + target + ": "
                    + e.getMessage(), e);
        }
        return target;
    }
}
