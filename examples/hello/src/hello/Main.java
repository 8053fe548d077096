package hello;

import java.awt.GraphicsEnvironment;
import javax.swing.JOptionPane;

/** The example application: says hello with the arguments it was given. */
public class Main {
    public static void main(String[] args) {
        String text = "Hello from Java " + System.getProperty("java.version") + "\n"
                + "Runtime: " + System.getenv("ZELT_JVM_HOME") + "\n"
                + args.length + " argument(s): " + String.join(" | ", args);
        // Without a display (a build machine, a service) it says it on the console.
        if (GraphicsEnvironment.isHeadless()) {
            System.out.println(text);
        } else {
            JOptionPane.showMessageDialog(null, text, "Hello", JOptionPane.INFORMATION_MESSAGE);
        }
    }
}
