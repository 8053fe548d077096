package dev.zelt.maven;

import org.apache.maven.plugin.MojoFailureException;

/**
 * The version of an installer package: Windows compares major.minor.build to tell an upgrade from a
 * downgrade, so a version with a qualifier cannot be one as it stands.
 */
final class InstallerVersion {
    private InstallerVersion() {}

    /** The MSI version of a project's `version`: its numbers, three at least (1.2 is 1.2.0). */
    static String of(String version) throws MojoFailureException {
        String given = version == null ? "" : version.trim();
        if (!given.matches("\\d{1,5}(\\.\\d{1,5}){0,3}")) {
            String numbers = given.replaceFirst("^(\\d+(\\.\\d+){0,3}).*$", "$1");
            String example = numbers.matches("\\d+(\\.\\d+)*") ? numbers : "1.0.0";
            throw new MojoFailureException("the version \"" + given + "\" is no installer's version: an MSI's is"
                    + " major.minor.build, which Windows compares to tell an upgrade from a downgrade, and a"
                    + " qualifier such as -SNAPSHOT has no place there; set <installerVersion>" + padded(example)
                    + "</installerVersion> (raise it for every release), or build a version without a qualifier");
        }
        return padded(given);
    }

    private static String padded(String numbers) {
        StringBuilder text = new StringBuilder(numbers);
        for (int parts = numbers.split("\\.").length; parts < 3; ++parts) text.append(".0");
        return text.toString();
    }
}
