package dev.zelt.maven;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.util.List;
import org.apache.maven.plugin.MojoExecutionException;
import org.apache.maven.plugin.MojoFailureException;
import org.apache.maven.plugins.annotations.Parameter;

/**
 * What the goals of one application folder share: where it is, its exes, the names it carries, and
 * signing. Given once in the plugin's configuration, these reach the exe goal and the msi goal alike.
 */
public abstract class ApplicationMojo extends ZeltMojo {
    /** The application folder; target/&lt;outputName&gt; by default. */
    @Parameter(property = "zelt.outputDirectory")
    private File outputDirectory;

    /** The exe's name without .exe; with both processors the x64 one gets 64 after it. */
    @Parameter(property = "zelt.outputName", defaultValue = "${project.artifactId}")
    protected String outputName;

    /** x86, x64 or both; x64 by default. */
    @Parameter(property = "zelt.architectures")
    private List<String> architectures;

    /** An .ico file. */
    @Parameter(property = "zelt.icon")
    protected File icon;

    @Parameter(property = "zelt.productName", defaultValue = "${project.name}")
    private String productName;

    /** One to four numbers and a qualifier if you like (1.2.0-SNAPSHOT), kept in the product version text. */
    @Parameter(property = "zelt.version", defaultValue = "${project.version}")
    protected String version;

    /** The company of the version record: the project's organization by default, else none. */
    @Parameter(property = "zelt.company", defaultValue = "${project.organization.name}")
    protected String company;

    /** The code-signing certificate (PEM or DER); the exes are signed when it (and key) or pkcs12 is given. */
    @Parameter(property = "zelt.certificate")
    private File certificate;

    @Parameter(property = "zelt.key")
    private File key;

    /** Instead of certificate and key: a .pfx or .p12 file. */
    @Parameter(property = "zelt.pkcs12")
    private File pkcs12;

    /** A file whose first line is the key's password. */
    @Parameter(property = "zelt.passwordFile")
    private File passwordFile;

    /** The name of an environment variable that holds the key's password. */
    @Parameter(property = "zelt.passwordEnv")
    private String passwordEnv;

    @Parameter(property = "zelt.timestampUrl")
    private String timestampUrl;

    @Parameter(property = "zelt.descriptionUrl")
    private String descriptionUrl;

    /** The osslsigncode to sign with; the one on the PATH by default. */
    @Parameter(property = "zelt.osslsigncode")
    private File osslsigncode;

    /** The CMake (3.21 or later) that runs the signing step. */
    @Parameter(property = "zelt.cmake", defaultValue = "cmake")
    private String cmake;

    /** The application folder, as the exe goal writes it. */
    protected File applicationFolder() {
        return outputDirectory != null ? outputDirectory : new File(project.getBuild().getDirectory(), outputName);
    }

    protected List<Processor> processors() throws MojoFailureException {
        return Processor.named(architectures);
    }

    /** The product's name: the POM's name, else its artifactId. */
    protected String product() {
        return productName != null ? productName : project.getArtifactId();
    }

    /** The signing asked for, checked when it is asked for. */
    protected Signing signing() throws MojoFailureException {
        Signing signing = new Signing(certificate, key, pkcs12, passwordFile, passwordEnv, timestampUrl,
                descriptionUrl);
        if (signing.requested()) signing.check();
        return signing;
    }

    /**
     * Writes `output`, `input` signed by the archive's signing step: an exe (whose appended jar the
     * step keeps a zip, when `appendedJar`) or, with `msi`, an installer package.
     */
    protected void sign(Signing signing, File input, File output, boolean appendedJar, boolean msi)
            throws MojoExecutionException, MojoFailureException {
        File step = zeltFile("cmake/ZeltSignStep.cmake");
        File work = new File(workFolder(), "signing/" + output.getName());
        List<String> command = msi ? signing.msiCommand(cmake, step, input, output, work, product(), osslsigncode)
                : signing.command(cmake, step, tool("zelt-exejar", zeltExejar), input, output, work, appendedJar,
                        product(), osslsigncode);
        ToolRunner.Result result;
        try {
            // Its words come with the failure, if any: the CMake error after them says nothing more.
            result = ToolRunner.run(command, project.getBasedir(), getLog()::debug);
        } catch (MojoFailureException e) {
            throw new MojoFailureException("signing runs Zelt's signing step with CMake 3.21 or later, and \"" + cmake
                    + "\" does not run (" + e.getMessage() + "): install CMake or name it with <cmake>", e);
        }
        if (result.exitCode != 0) {
            throw new MojoFailureException(String.join("\n", Signing.reason(result.lines)));
        }
        getLog().info("Signed " + output.getName());
    }

    protected static void makeFolder(File folder) throws MojoExecutionException {
        try {
            Files.createDirectories(folder.toPath());
        } catch (IOException e) {
            throw new MojoExecutionException("cannot make the folder " + folder + ": " + e.getMessage(), e);
        }
    }

    protected static void delete(File file) throws MojoExecutionException {
        try {
            Files.deleteIfExists(file.toPath());
        } catch (IOException e) {
            throw new MojoExecutionException("cannot remove " + file + ": " + e.getMessage(), e);
        }
    }
}
