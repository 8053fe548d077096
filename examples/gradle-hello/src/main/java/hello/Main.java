package hello;

import org.apache.commons.lang3.StringUtils;

/** The example command-line program: greets whoever its arguments name. */
public class Main {
    public static void main(String[] args) {
        String who = args.length > 0 ? String.join(" ", args) : "world";
        System.out.println("Hello, " + StringUtils.capitalize(who) + ", from Java " + System.getProperty("java.version"));
        System.out.println("Runtime: " + System.getenv("ZELT_JVM_HOME"));
    }
}
