package dev.zelt.maven;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.File;
import java.util.Arrays;
import java.util.List;
import org.apache.maven.plugin.MojoFailureException;
import org.junit.Test;

public class SigningTest {
    private static final File CRT = new File("/pki/publisher.crt");
    private static final File KEY = new File("/pki/publisher.key");
    private static final File P12 = new File("/pki/publisher.p12");
    private static final File PASSWORD = new File("/secrets/password.txt");

    @Test
    public void namesThePasswordsSourceToTheStepNeverAPassword() {
        Signing signing = new Signing(CRT, KEY, null, null, "SIGNING_PASSWORD", "http://ts.example.com", null);
        List<String> command = signing.command("cmake", new File("/z/cmake/ZeltSignStep.cmake"), new File("/z/exejar"),
                new File("/w/unsigned/hello.exe"), new File("/app/hello.exe"), new File("/w/signing"), true, "Hello App",
                null);
        assertEquals(Arrays.asList("cmake", "-DINPUT=/w/unsigned/hello.exe", "-DOUTPUT=/app/hello.exe",
                "-DEXEJAR=/z/exejar", "-DWORK=/w/signing", "-DAPPENDED_JAR=ON", "-DDESCRIPTION=Hello App",
                "-DCERTIFICATE=/pki/publisher.crt", "-DKEY=/pki/publisher.key", "-DPASSWORD_ENV=SIGNING_PASSWORD",
                "-DTIMESTAMP_URL=http://ts.example.com", "-P", "/z/cmake/ZeltSignStep.cmake"), command);
    }

    @Test
    public void signsAnInstallerPackageAsItIs() {
        Signing signing = new Signing(null, null, P12, PASSWORD, null, null, null);
        List<String> command = signing.msiCommand("cmake", new File("/z/cmake/ZeltSignStep.cmake"),
                new File("/w/unsigned/Hello-1.2.0.msi"), new File("/t/Hello-1.2.0.msi"), new File("/w/signing"), "Hello",
                new File("/usr/bin/osslsigncode"));
        assertEquals(Arrays.asList("cmake", "-DINPUT=/w/unsigned/Hello-1.2.0.msi", "-DOUTPUT=/t/Hello-1.2.0.msi",
                "-DWORK=/w/signing", "-DMSI=ON", "-DDESCRIPTION=Hello", "-DPKCS12=/pki/publisher.p12",
                "-DPASSWORD_FILE=/secrets/password.txt", "-DOSSLSIGNCODE=/usr/bin/osslsigncode", "-P",
                "/z/cmake/ZeltSignStep.cmake"), command);
    }

    @Test
    public void refusesWhatCannotBeMeantTogether() {
        Object[][] cases = {
            {new Signing(CRT, KEY, P12, null, null, null, null), "not both"},
            {new Signing(CRT, null, null, null, null, null, null), "needs <certificate> and <key>"},
            {new Signing(null, null, P12, PASSWORD, "SIGNING_PASSWORD", null, null), "<passwordFile> or <passwordEnv>"},
            {new Signing(null, null, P12, null, "s3cret pass", null, null), "not the password"},
            {new Signing(null, null, P12, null, null, "ftp://ts.example.com", null), "no http or https address"},
            {new Signing(null, null, P12, null, null, null, "https://example.com/\"x"), "no http or https address"},
        };
        for (Object[] c : cases) {
            Signing signing = (Signing) c[0];
            try {
                signing.check();
                fail("no failure for " + c[1]);
            } catch (MojoFailureException e) {
                assertTrue(e.getMessage(), e.getMessage().contains((String) c[1]));
                assertTrue(e.getMessage(), !e.getMessage().contains("s3cret"));
            }
        }
    }

    @Test
    public void reasonIsTheStepsOwnWords() {
        List<String> output = Arrays.asList("Signing hello.exe: osslsigncode could not sign it with a and b:",
                "  Failed to read private key", "CMake Error at ZeltSignStep.cmake:40 (message):",
                "  hello.exe was not signed, and not written");
        assertEquals(output.subList(0, 2), Signing.reason(output));
    }
}
