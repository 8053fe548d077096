package dev.zelt.maven;

import java.io.File;
import java.util.List;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.LifecyclePhase;
import org.apache.maven.plugins.annotations.Mojo;
import org.apache.maven.plugins.annotations.Parameter;

/**
 * Writes the Windows Installer package (MSI) of the application folder that the exe goal wrote,
 * with zelt-pack --installer and wixl: every file installed per machine under
 * Program Files\&lt;company&gt;\&lt;product&gt;, a Start-menu shortcut, the Apps &amp; features entry,
 * upgrades; signed, when a certificate is given, by the archive's signing step.
 */
@Mojo(name = "msi", defaultPhase = LifecyclePhase.PACKAGE, threadSafe = true)
public class MsiMojo extends ApplicationMojo {
    /** The exe the shortcuts start, in the application folder; the x64 one by default, else the x86 one. */
    @Parameter(property = "zelt.installerExe")
    private String installerExe;

    /** The MSI's version, major.minor.build: the project's version by default, refused with a qualifier. */
    @Parameter(property = "zelt.installerVersion")
    private String installerVersion;

    /** The package; target/&lt;outputName&gt;-&lt;installerVersion&gt;.msi by default. */
    @Parameter(property = "zelt.installerOutput")
    private File installerOutput;

    /** A GUID, the same for every version; "Product Code" of the exe's settings file by default. */
    @Parameter(property = "zelt.upgradeCode")
    private String upgradeCode;

    /** The Apps &amp; features entry's comment; the project's description by default. */
    @Parameter(property = "zelt.installerDescription", defaultValue = "${project.description}")
    private String installerDescription;

    @Parameter(property = "zelt.helpUrl")
    private String helpUrl;

    @Parameter(property = "zelt.updateUrl")
    private String updateUrl;

    /** The Apps &amp; features entry's "about" link; the project's url by default. */
    @Parameter(property = "zelt.aboutUrl", defaultValue = "${project.url}")
    private String aboutUrl;

    /** A desktop shortcut beside the Start-menu one. */
    @Parameter(property = "zelt.desktopShortcut", defaultValue = "false")
    private boolean desktopShortcut;

    /** Document types opened with the exe ("%1"). */
    @Parameter
    private List<Association> associations;

    /** The wixl that builds the package; the one on the PATH by default. */
    @Parameter(property = "zelt.wixl")
    private File wixl;

    @Override
    protected void run() throws MojoExecutionException, MojoFailureException {
        Signing signing = signing();
        String msiVersion = installerVersion != null ? installerVersion : InstallerVersion.of(version);
        if (company == null || company.trim().isEmpty()) {
            throw new MojoFailureException("the msi goal needs <company>, or the POM's <organization><name>: it names"
                    + " the folder under Program Files");
        }
        checkLinks();
        File folder = applicationFolder();
        String exe = installerExe != null ? installerExe : defaultExe();
        if (!new File(folder, exe).isFile()) {
            throw new MojoFailureException(new File(folder, exe) + " is not there: the msi goal packs the folder that"
                    + " the exe goal writes, so run exe first (both in package, exe before msi)");
        }
        File output = installerOutput != null ? installerOutput
                : new File(project.getBuild().getDirectory(), outputName + "-" + msiVersion + ".msi");
        File written = signing.requested() ? new File(workFolder(), "unsigned/" + output.getName()) : output;
        delete(output);
        makeFolder(written.getAbsoluteFile().getParentFile());
        ToolRunner.Result result = runTool(installerCommand(folder, exe, msiVersion, written));
        if (result.exitCode != 0) throw installerFailed(output, result);
        if (signing.requested()) sign(signing, written, output, false, true);
        getLog().info("Wrote " + output);
    }

    private String defaultExe() throws MojoFailureException {
        List<Processor> processors = processors();
        Processor shortcut = processors.contains(Processor.X64) ? Processor.X64 : processors.get(0);
        return shortcut.exeName(outputName, processors.size() > 1);
    }

    private void checkLinks() throws MojoFailureException {
        String[][] links = {{"helpUrl", helpUrl}, {"updateUrl", updateUrl}, {"aboutUrl", aboutUrl}};
        for (String[] link : links) {
            if (link[1] != null && !link[1].matches("https?://[^\"\\s]+")) {
                throw new MojoFailureException("<" + link[0] + "> is \"" + link[1] + "\": it must be an http or https"
                        + " address");
            }
        }
    }

    private List<String> installerCommand(File folder, String exe, String msiVersion, File written)
            throws MojoExecutionException, MojoFailureException {
        CommandLine line = new CommandLine(tool("zelt-pack", zeltPack).getAbsolutePath())
                .word("--installer")
                .option("--app-folder", folder)
                .option("--exe", exe)
                .option("--product-name", product())
                .option("--company", company)
                .option("--version", msiVersion)
                .option("--upgrade-code", upgradeCode)
                .option("--icon", icon)
                .option("--description", installerDescription)
                .option("--help-url", helpUrl)
                .option("--update-url", updateUrl)
                .option("--about-url", aboutUrl)
                .option("--wixl", wixl);
        if (desktopShortcut) line.word("--desktop-shortcut");
        if (associations != null) {
            for (Association association : associations) line.option("--association", association.option());
        }
        return line.word(written.getAbsolutePath()).words();
    }

    private MojoFailureException installerFailed(File output, ToolRunner.Result result) {
        if (upgradeCode == null && result.output().contains("no upgrade code")) {
            return new MojoFailureException("no upgrade code for " + output.getName() + ": set <upgradeCode> to a GUID"
                    + " of the application's own (uuidgen writes one), the same for every version, or an upgrade"
                    + " installs beside the old one; or write \"Product Code\" in [Product Information] of the"
                    + " settings file (<ini>)");
        }
        return new MojoFailureException("zelt-pack did not write " + output.getName() + " (exit code "
                + result.exitCode + "):\n" + result.output());
    }
}
