import java.util.ArrayList;
import java.util.List;

// A Java caller of the library: java UktNative LIBRARY PUBDIR SECDIR IN OUT COMMAND NAME PASSWORD USER LOG, every
// text in hexadecimal bytes. Prints what the library called back, then the result.
public class UktNative {
    private native int make(byte[] pubDir, byte[] secDir, byte[] fileIn, byte[] fileOut, int command,
                            byte[] zbrName, byte[] zbrPass, byte[] userName, byte[] userPass, int log);

    private final List<String> calls = new ArrayList<>();

    public void setSignID(String name) throws Exception { calls.add("setSignID " + hex(name)); }
    public void setSignKeyID(String keyId) { calls.add("setSignKeyID " + keyId); }
    public void setFlag(String flag) { calls.add("setFlag " + flag); }

    private static String hex(String text) throws Exception {
        StringBuilder digits = new StringBuilder();
        for (byte b : text.getBytes("windows-1251"))
            digits.append(String.format("%02X", b & 0xFF));
        return digits.toString();
    }

    private static byte[] bytes(String hex) {
        byte[] bytes = new byte[hex.length() / 2];
        for (int i = 0; i < bytes.length; ++i)
            bytes[i] = (byte) Integer.parseInt(hex.substring(2 * i, 2 * i + 2), 16);
        return bytes;
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        UktNative caller = new UktNative();
        int result = caller.make(bytes(args[1]), bytes(args[2]), bytes(args[3]), bytes(args[4]),
                                 Integer.parseInt(args[5]), bytes(args[6]), bytes(args[7]), bytes(args[8]),
                                 new byte[0], Integer.parseInt(args[9]));
        for (String call : caller.calls)
            System.out.println(call);
        System.out.println("result " + result);
    }
}
