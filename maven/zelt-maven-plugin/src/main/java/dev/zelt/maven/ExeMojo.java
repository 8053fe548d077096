package dev.zelt.maven;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.jar.JarFile;
import java.util.jar.Manifest;
import java.util.stream.Collectors;
import org.apache.maven.artifact.Artifact;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.LifecyclePhase;
import org.apache.maven.plugins.annotations.Mojo;
import org.apache.maven.plugins.annotations.Parameter;
import org.apache.maven.plugins.annotations.ResolutionScope;

/**
 * Writes the application folder from the project's jar: the exe of each processor asked for, made
 * from the release archive's launcher by zelt-pack (icon, version record, execution level, the jar
 * appended), its settings file, lib/ with the runtime dependencies and, if given, a runtime;
 * the settings checked as the exe is packed, and the exe signed when a certificate is given.
 */
@Mojo(name = "exe", defaultPhase = LifecyclePhase.PACKAGE, requiresDependencyResolution = ResolutionScope.RUNTIME,
      threadSafe = true)
public class ExeMojo extends ApplicationMojo {
    /** The bundled runtime's folder in the application folder, as zelt-pack names it. */
    private static final String BUNDLED_RUNTIME = "runtime";

    /** The application's jar; the project's own by default. */
    @Parameter(property = "zelt.jar")
    private File jar;

    /** Appends the jar to the exe, which runs it; false copies it into lib/ as the first class path entry. */
    @Parameter(property = "zelt.embedJar", defaultValue = "true")
    private boolean embedJar;

    /** Console exes (the console twins of the launcher), for a command-line program. */
    @Parameter(property = "zelt.console", defaultValue = "false")
    private boolean console;

    /** The file description (what Task Manager shows): the product name by default. */
    @Parameter(property = "zelt.description")
    private String description;

    @Parameter(property = "zelt.copyright")
    private String copyright;

    /** asInvoker, highestAvailable or requireAdministrator. */
    @Parameter(property = "zelt.executionLevel")
    private String executionLevel;

    /** The "JRE Not Found" dialog's link, a page that offers the Java the application needs. */
    @Parameter(property = "zelt.downloadUrl")
    private String downloadUrl;

    /** A settings file of your own, copied beside each exe; without it one is written from the values below. */
    @Parameter(property = "zelt.ini")
    private File ini;

    /** The main class; the jar's manifest's Main-Class by default. */
    @Parameter(property = "zelt.mainClass")
    private String mainClass;

    /** The oldest Java the application runs on; by default the project's compiler release, else its target (8 is 1.8). */
    @Parameter(property = "zelt.minVersion")
    private String minVersion;

    @Parameter(property = "zelt.maxVersion", defaultValue = "any")
    private String maxVersion;

    /** The VM's options, as the settings file's "Virtual Machine Parameters" writes them. */
    @Parameter(property = "zelt.vmParameters")
    private String vmParameters;

    /** More class path entries after the jars of lib/, relative to the exe's folder. */
    @Parameter
    private List<String> classPath;

    /**
     * A Windows Java runtime (a jlink image) that zelt-pack checks against the exes' processors and
     * version range and copies into the application folder as runtime/, which the exes then run.
     */
    @Parameter(property = "zelt.runtime")
    private File runtime;

    /** What the settings check finds fails the build; false makes the findings warnings. */
    @Parameter(property = "zelt.strict", defaultValue = "true")
    private boolean strict;

    @Override
    protected void run() throws MojoExecutionException, MojoFailureException {
        List<Processor> processors = processors();
        Signing signing = signing();
        File pack = tool("zelt-pack", zeltPack);
        File applicationJar = applicationJar();
        File folder = outputFolder();
        List<String> entries = fillLibrary(folder, applicationJar);
        File settings = settingsFile(applicationJar, entries);
        for (Processor processor : processors) {
            File exe = new File(folder, processor.exeName(outputName, processors.size() > 1));
            String twin = processors.size() > 1 ? pairOf(processor, processors) : null;
            // The first exe checks and copies the runtime; the others check that copy.
            File bundled = runtime == null || processor == processors.get(0) ? runtime
                                                                          : new File(folder, BUNDLED_RUNTIME);
            writeExe(pack, processor, exe, twin, applicationJar, settings, bundled, signing);
        }
        getLog().info("Wrote " + folder + " (" + processors.stream().map(Processor::toString)
                .collect(Collectors.joining(", ")) + (console ? ", console" : "") + ")");
    }

    private String pairOf(Processor processor, List<Processor> processors) {
        for (Processor other : processors) {
            if (other != processor) return other.exeName(outputName, true);
        }
        return null;
    }

    private File applicationJar() throws MojoFailureException {
        File file = jar != null ? jar : project.getArtifact().getFile();
        if (file == null || !file.isFile() || !file.getName().endsWith(".jar")) {
            throw new MojoFailureException("no jar to make the exe from" + (file == null ? "" : " (" + file + ")")
                    + ": run the goal in package, after the jar is made, or name one with <jar>");
        }
        return file;
    }

    private File outputFolder() throws MojoExecutionException {
        File folder = applicationFolder();
        makeFolder(folder);
        return folder;
    }

    /** lib/ with the runtime dependencies (and the jar, when it is not appended); its class path entries. */
    private List<String> fillLibrary(File folder, File applicationJar)
            throws MojoExecutionException, MojoFailureException {
        List<File> jars = new ArrayList<>();
        if (!embedJar) jars.add(applicationJar);
        for (Artifact artifact : project.getArtifacts()) {
            if (!artifact.getArtifactHandler().isAddedToClasspath()) continue;
            File file = artifact.getFile();
            if (file == null || !file.isFile()) {
                throw new MojoFailureException("the runtime dependency " + artifact + " is " + file
                        + ", not a jar: build its module's package phase first");
            }
            jars.add(file);
        }
        try {
            List<String> entries = new ArrayList<>();
            for (String name : LibraryFolder.fill(new File(folder, "lib"), jars)) entries.add("lib\\" + name);
            if (classPath != null) entries.addAll(classPath);
            return entries;
        } catch (IOException e) {
            throw new MojoExecutionException("cannot fill " + new File(folder, "lib") + ": " + e.getMessage(), e);
        }
    }

    /** The settings file to check and copy beside each exe: the one given, or one written here. */
    private File settingsFile(File applicationJar, List<String> entries)
            throws MojoExecutionException, MojoFailureException {
        if (ini != null) {
            if (mainClass != null || minVersion != null || vmParameters != null || classPath != null) {
                throw new MojoFailureException("<ini> is given, so the settings come from " + ini + ": write the"
                        + " main class, versions, VM parameters and class path there");
            }
            if (!ini.isFile()) throw new MojoFailureException("<ini> names no file: " + ini);
            return ini;
        }
        String minimum = minVersion != null ? minVersion : SettingsFile.compiledFor(project.getProperties());
        SettingsFile written = new SettingsFile(mainClass != null ? mainClass : manifestMainClass(applicationJar),
                SettingsFile.minimumVersionFor(minimum), maxVersion, vmParameters).classPath(entries);
        File file = new File(workFolder(), outputName + ".ini");
        try {
            written.write(file);
        } catch (IOException e) {
            throw new MojoExecutionException("cannot write " + file + ": " + e.getMessage(), e);
        }
        return file;
    }

    private static String manifestMainClass(File jarFile) throws MojoFailureException {
        try (JarFile read = new JarFile(jarFile)) {
            Manifest manifest = read.getManifest();
            return manifest == null ? null : manifest.getMainAttributes().getValue("Main-Class");
        } catch (IOException e) {
            throw new MojoFailureException("cannot read the jar " + jarFile + ": " + e.getMessage(), e);
        }
    }

    private void writeExe(File pack, Processor processor, File exe, String twin, File applicationJar, File settings,
                          File bundled, Signing signing) throws MojoExecutionException, MojoFailureException {
        String stem = exe.getName().substring(0, exe.getName().length() - ".exe".length());
        File settingsBeside = new File(exe.getParentFile(), stem + ".ini");
        // A build that fails leaves no exe of an earlier one that might pass for its own.
        delete(exe);
        delete(settingsBeside);
        File packed = signing.requested() ? new File(workFolder(), "unsigned/" + exe.getName()) : exe;
        makeFolder(packed.getParentFile());
        List<String> command = packCommand(pack, processor, packed, exe, twin, applicationJar, settings, bundled);
        ToolRunner.Result result = runTool(command);
        if (result.exitCode != 0) throw packingFailed(exe, result);
        if (signing.requested()) sign(signing, packed, exe, embedJar, false);
        copy(settings, settingsBeside);
    }

    private List<String> packCommand(File pack, Processor processor, File packed, File exe, String twin,
                                     File applicationJar, File settings, File bundled)
            throws MojoExecutionException, MojoFailureException {
        String product = product();
        CommandLine line = new CommandLine(pack.getAbsolutePath())
                .word(zeltFile(processor.launcher(console)).getAbsolutePath())
                .word(packed.getAbsolutePath())
                .option("--original-name", exe.getName())
                .option("--icon", icon)
                .option("--version", version)
                .option("--product-name", product)
                .option("--company", company != null ? company : "")
                .option("--description", description != null ? description : product)
                .option("--copyright", copyright)
                .option("--execution-level", executionLevel)
                .option("--download-url", downloadUrl)
                .option("--builtin-settings", twin != null ? pairSettings(exe, twin) : null)
                .option("--jar", embedJar ? applicationJar : null)
                .option("--check-settings", settings)
                .option("--app-folder", exe.getParentFile())
                .option("--runtime", bundled);
        if (strict) line.word("--strict");
        return line.words();
    }

    /** The built-in settings of one exe of a pair: the twin it hands a runtime of the other processor to. */
    private File pairSettings(File exe, String twin) throws MojoExecutionException {
        File file = new File(workFolder(), exe.getName() + ".builtin.ini");
        makeFolder(file.getParentFile());
        try {
            Files.write(file.toPath(), ("[Application]\r\nPair Product=" + twin + "\r\n").getBytes(StandardCharsets.US_ASCII));
        } catch (IOException e) {
            throw new MojoExecutionException("cannot write " + file + ": " + e.getMessage(), e);
        }
        return file;
    }

    private MojoFailureException packingFailed(File exe, ToolRunner.Result result) {
        List<String> findings = result.lines.stream().filter(line -> line.contains(": error: "))
                .collect(Collectors.toList());
        if (!findings.isEmpty()) {
            return new MojoFailureException("The settings check found what would fail on the user's machine, so "
                    + exe.getName() + " was not written:\n" + String.join("\n", findings));
        }
        return new MojoFailureException("zelt-pack did not write " + exe.getName() + " (exit code "
                + result.exitCode + "):\n" + result.output());
    }

    private static void copy(File from, File to) throws MojoExecutionException {
        try {
            Files.copy(from.toPath(), to.toPath(), StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
            throw new MojoExecutionException("cannot copy " + from + " to " + to + ": " + e.getMessage(), e);
        }
    }
}
