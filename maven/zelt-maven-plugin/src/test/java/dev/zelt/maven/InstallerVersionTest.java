package dev.zelt.maven;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import org.apache.maven.plugin.MojoFailureException;
import org.junit.Test;

public class InstallerVersionTest {
    @Test
    public void aVersionOfNumbersIsTheInstallersWithThreeAtLeast() throws Exception {
        String[][] cases = {{"2", "2.0.0"}, {"1.2", "1.2.0"}, {"1.2.3", "1.2.3"}, {"1.2.3.4", "1.2.3.4"},
                            {" 1.2.0 ", "1.2.0"}};
        for (String[] c : cases) assertEquals(c[0], c[1], InstallerVersion.of(c[0]));
    }

    @Test
    public void aQualifierIsRefusedNamingTheVersionToSet() {
        String[][] cases = {{"1.2.0-SNAPSHOT", "<installerVersion>1.2.0</installerVersion>"},
                            {"2.1-beta3", "<installerVersion>2.1.0</installerVersion>"},
                            {"1.0.0.0.1", "<installerVersion>1.0.0.0</installerVersion>"},
                            {"release", "<installerVersion>1.0.0</installerVersion>"}};
        for (String[] c : cases) {
            try {
                InstallerVersion.of(c[0]);
                fail(c[0] + " was taken");
            } catch (MojoFailureException e) {
                assertTrue(e.getMessage(), e.getMessage().contains("\"" + c[0] + "\" is no installer's version"));
                assertTrue(e.getMessage(), e.getMessage().contains(c[1]));
            }
        }
    }
}
