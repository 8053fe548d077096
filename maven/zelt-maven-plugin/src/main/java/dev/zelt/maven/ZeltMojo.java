package dev.zelt.maven;

import java.io.File;
import java.util.List;
import org.apache.maven.plugin.AbstractMojo;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.Parameter;
import org.apache.maven.project.MavenProject;

/**
 * What the plugin's goals share: the project, the release archive's files (carried in the plugin,
 * or those of an unpacked archive), and running the archive's tools for this build machine. A
 * goal assembles the tools' arguments and copies files; the tools do the work.
 */
public abstract class ZeltMojo extends AbstractMojo {
    @Parameter(defaultValue = "${project}", readonly = true, required = true)
    protected MavenProject project;

    /** An unpacked release archive (zelt-&lt;version&gt;) whose launchers and tools to use instead of the plugin's. */
    @Parameter(property = "zelt.home")
    protected File zeltHome;

    /** A zelt-pack of this machine's to run instead of the archive's (for a machine the archive has none for). */
    @Parameter(property = "zelt.pack")
    protected File zeltPack;

    /** A zelt-exejar to run instead of the archive's, as for zeltPack. */
    @Parameter(property = "zelt.exejar")
    protected File zeltExejar;

    /** Skips the goal. */
    @Parameter(property = "zelt.skip", defaultValue = "false")
    protected boolean skip;

    private ZeltFiles files;

    @Override
    public final void execute() throws MojoExecutionException, MojoFailureException {
        if (skip) {
            getLog().info("Skipped (zelt.skip)");
            return;
        }
        run();
    }

    protected abstract void run() throws MojoExecutionException, MojoFailureException;

    /** The plugin's own folder in the build folder, for what the goals write on their way. */
    protected File workFolder() {
        return new File(project.getBuild().getDirectory(), "zelt-maven-plugin");
    }

    /** A file of the release archive, by its path in the archive ("bin/zelt64.exe"). */
    protected File zeltFile(String path) throws MojoExecutionException, MojoFailureException {
        if (files == null) files = new ZeltFiles(zeltHome, new File(workFolder(), "zelt"));
        return files.file(path);
    }

    /** The archive's `tool` for this machine, or the one `given`. */
    protected File tool(String tool, File given) throws MojoExecutionException, MojoFailureException {
        if (given != null) {
            if (!given.isFile()) throw new MojoFailureException(tool + " was named as " + given + ", which is no file");
            return given;
        }
        String platform = BuildPlatform.current();
        return zeltFile("tools/" + platform + "/" + BuildPlatform.programName(platform, tool));
    }

    /** Runs a tool, its warnings shown as warnings. */
    protected ToolRunner.Result runTool(List<String> command) throws MojoFailureException {
        getLog().debug("Running " + String.join(" ", command));
        return ToolRunner.run(command, project.getBasedir(), line -> {
            if (line.contains(": warning: ")) getLog().warn(line);
            else getLog().info(line);
        });
    }
}
