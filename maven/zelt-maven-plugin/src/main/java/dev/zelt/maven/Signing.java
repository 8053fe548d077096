package dev.zelt.maven;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import org.apache.maven.plugin.MojoFailureException;

/**
 * Authenticode signing of an exe or an installer package by the release archive's signing step,
 * the one the CMake route runs (cmake -P ZeltSignStep.cmake: osslsigncode, and zelt-exejar to keep
 * an appended jar a zip).
 * It names the password's file or environment variable to the step, which reads the password
 * itself: the password never passes through Maven, a command line or the build's log.
 */
final class Signing {
    private final File certificate;
    private final File key;
    private final File pkcs12;
    private final File passwordFile;
    private final String passwordEnv;
    private final String timestampUrl;
    private final String descriptionUrl;

    Signing(File certificate, File key, File pkcs12, File passwordFile, String passwordEnv, String timestampUrl,
            String descriptionUrl) {
        this.certificate = certificate;
        this.key = key;
        this.pkcs12 = pkcs12;
        this.passwordFile = passwordFile;
        this.passwordEnv = passwordEnv;
        this.timestampUrl = timestampUrl;
        this.descriptionUrl = descriptionUrl;
    }

    /** Whether the exes are to be signed: a certificate or a PKCS #12 file is given. */
    boolean requested() {
        return certificate != null || key != null || pkcs12 != null;
    }

    /** What the parameters cannot mean together; the step itself checks the files and the variable. */
    void check() throws MojoFailureException {
        if (pkcs12 != null && (certificate != null || key != null)) {
            throw new MojoFailureException("signing takes either <pkcs12> or <certificate> and <key>, not both");
        }
        if (pkcs12 == null && (certificate == null || key == null)) {
            throw new MojoFailureException("signing needs <certificate> and <key>, or <pkcs12>");
        }
        if (passwordFile != null && passwordEnv != null) {
            throw new MojoFailureException("signing takes either <passwordFile> or <passwordEnv>, not both");
        }
        if (passwordEnv != null && !passwordEnv.matches("[A-Za-z_][A-Za-z0-9_]*")) {
            throw new MojoFailureException("<passwordEnv> must be the name of an environment variable (letters,"
                    + " digits and _) that holds the password, not the password");
        }
        for (String url : new String[] {timestampUrl, descriptionUrl}) {
            if (url != null && !url.matches("https?://[^\" ]+")) {
                throw new MojoFailureException("\"" + url + "\" is no http or https address");
            }
        }
    }

    /**
     * The step's command that writes `output`, `input` signed; `appendedJar` when a jar ends
     * `input`. `description` is the program's name in the signature, shown when Windows asks for
     * elevation.
     */
    List<String> command(String cmake, File signStep, File exejar, File input, File output, File work,
                         boolean appendedJar, String description, File osslsigncode) {
        List<String> kind = new ArrayList<>();
        define(kind, "EXEJAR", exejar);
        define(kind, "WORK", work);
        define(kind, "APPENDED_JAR", appendedJar ? "ON" : "OFF");
        return words(cmake, signStep, input, output, kind, description, osslsigncode);
    }

    /** The same for an installer package, which the step signs as it is. */
    List<String> msiCommand(String cmake, File signStep, File input, File output, File work, String description,
                            File osslsigncode) {
        List<String> kind = new ArrayList<>();
        define(kind, "WORK", work);
        define(kind, "MSI", "ON");
        return words(cmake, signStep, input, output, kind, description, osslsigncode);
    }

    private List<String> words(String cmake, File signStep, File input, File output, List<String> kind,
                               String description, File osslsigncode) {
        List<String> words = new ArrayList<>();
        words.add(cmake);
        define(words, "INPUT", input);
        define(words, "OUTPUT", output);
        words.addAll(kind);
        define(words, "DESCRIPTION", description);
        define(words, "CERTIFICATE", certificate);
        define(words, "KEY", key);
        define(words, "PKCS12", pkcs12);
        define(words, "PASSWORD_FILE", passwordFile);
        define(words, "PASSWORD_ENV", passwordEnv);
        define(words, "TIMESTAMP_URL", timestampUrl);
        define(words, "DESCRIPTION_URL", descriptionUrl);
        define(words, "OSSLSIGNCODE", osslsigncode);
        words.add("-P");
        words.add(signStep.getAbsolutePath());
        return words;
    }

    /** The step's own words of a failure, without the CMake error that follows them. */
    static List<String> reason(List<String> output) {
        List<String> kept = new ArrayList<>();
        for (String line : output) {
            if (line.startsWith("CMake Error")) break;
            kept.add(line);
        }
        return kept;
    }

    private static void define(List<String> words, String name, File file) {
        define(words, name, file == null ? null : file.getAbsolutePath());
    }

    private static void define(List<String> words, String name, String value) {
        if (value != null) words.add("-D" + name + "=" + value);
    }
}
