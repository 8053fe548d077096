package dev.zelt.maven;

/** A document type that the installer opens with the application: its extension and what Explorer calls it. */
public class Association {
    /** The extension without the dot: hello for .hello files. */
    private String extension;

    /** The type's name in Explorer: Hello Document. */
    private String description;

    public Association() {}

    Association(String extension, String description) {
        this.extension = extension;
        this.description = description;
    }

    /** zelt-pack's form, EXTENSION=DESCRIPTION. */
    String option() {
        return (extension == null ? "" : extension.trim()) + "=" + (description == null ? "" : description.trim());
    }
}
