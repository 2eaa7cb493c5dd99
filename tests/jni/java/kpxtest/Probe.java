package kpxtest;

import java.util.ArrayList;
import java.util.List;

/**
 * Static methods that native tests call through JNI. Each call is recorded as
 * "name(arg,...)" (floats as Float.toString, which tells every float apart, strings as they
 * arrived, a null string as "null"); tests read the record back with takeCalls().
 */
public final class Probe {
    private static final List<String> calls = new ArrayList<>();

    private Probe() {}

    private static void record(String name, Object... args) {
        StringBuilder call = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) call.append(',');
            call.append(args[i]);
        }
        calls.add(call.append(')').toString());
    }

    // ---- The signature forms native code calls -----------------------------------------------

    public static void start() { record("start"); }

    public static boolean yes() { record("yes"); return true; }

    public static boolean no() { record("no"); return false; }

    /** Answers the number of code points, -1 for null. */
    public static int place(String name) {
        record("place", name);
        return name == null ? -1 : name.codePointCount(0, name.length());
    }

    public static void position(float y) { record("position", y); }

    public static void size(int width, int height) { record("size", width, height); }

    public static void rect(float a, float b, float c, float d) { record("rect", a, b, c, d); }

    /** Answers twice the value. */
    public static int event(String id, String label, int value) {
        record("event", id, label, value);
        return 2 * value;
    }

    // ---- Methods that throw after recording their call ---------------------------------------

    public static void fail() { record("fail"); throw new IllegalStateException("fail"); }

    public static boolean failBool() { record("failBool"); throw new IllegalStateException("failBool"); }

    public static int failInt(String name) { record("failInt", name); throw new IllegalStateException(name); }

    // ---- Reading back ------------------------------------------------------------------------

    /** The calls recorded since the last take, one per line; clears the record. */
    public static String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static int callCount() { return calls.size(); }

    /** The code points of a string as "U+XXXX" separated by spaces. */
    public static String codePoints(String s) {
        StringBuilder out = new StringBuilder();
        s.codePoints().forEach(cp -> out.append(out.length() > 0 ? " " : "").append(String.format("U+%04X", cp)));
        return out.toString();
    }

    /** A string holding an unpaired surrogate between two letters. */
    public static String loneSurrogate() { return "a\uD800b"; }

    public static int liveThreads() { return Thread.activeCount(); }

    // ---- Native side, found only after the test library has been loaded ----------------------

    private static native int nativeTwice(int value);

    public static int twiceThroughNative(int value) { return nativeTwice(value); }
}
