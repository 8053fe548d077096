package demo;

import javax.swing.JOptionPane;

public class Hello {
    public static void main(String[] args) {
        String text = "Hello from a Java program started by Zelt.\n"
                + "Java " + System.getProperty("java.version") + " at " + System.getenv("ZELT_JVM_HOME") + "\n"
                + args.length + " argument(s): " + String.join(" | ", args);
        JOptionPane.showMessageDialog(null, text, "Zelt Demo", JOptionPane.INFORMATION_MESSAGE);
    }
}
