package dev.zelt.maven;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

/** A program's command line, word by word: an option whose value is not given is left out. */
final class CommandLine {
    private final List<String> words = new ArrayList<>();

    CommandLine(String program) {
        words.add(program);
    }

    CommandLine word(String word) {
        words.add(word);
        return this;
    }

    CommandLine option(String option, String value) {
        if (value != null) {
            words.add(option);
            words.add(value);
        }
        return this;
    }

    CommandLine option(String option, File file) {
        return option(option, file == null ? null : file.getAbsolutePath());
    }

    List<String> words() {
        return new ArrayList<>(words);
    }
}
