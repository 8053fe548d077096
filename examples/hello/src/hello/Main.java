package hello;

import javax.swing.JOptionPane;

/** The example application: says hello with the arguments it was given. */
public class Main {
    public static void main(String[] args) {
        String text = "Hello from Java " + System.getProperty("java.version") + "\n"
                + "Runtime: " + System.getenv("ZELT_JVM_HOME") + "\n"
                + args.length + " argument(s): " + String.join(" | ", args);
        JOptionPane.showMessageDialog(null, text, "Hello", JOptionPane.INFORMATION_MESSAGE);
    }
}
