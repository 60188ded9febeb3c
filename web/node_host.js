// When node runs complessi.js as a program (node complessi.js < script), the
// program's streams are node's own descriptors, read and written as they
// are, and its environment is node's. There is no terminal here: at a
// terminal too the program behaves as with pipes (no pauses, a form feed
// for each screen), and the terminal edits the lines.
if (typeof require === "function" && typeof module === "object" && require.main === module) {
  (() => {
    const fs = require("fs");
    // A descriptor left non-blocking by whoever started us is waited on.
    const pause = (ms) => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);

    const read = (fd, size) => {
      const buffer = Buffer.allocUnsafe(size);
      for (;;) {
        try {
          return buffer.subarray(0, fs.readSync(fd, buffer, 0, size, null));
        } catch (error) {
          if (error.code === "EOF")
            return buffer.subarray(0, 0);
          if (error.code !== "EAGAIN")
            return error.code || "EIO";
          pause(10);
        }
      }
    };

    const write = (fd, bytes) => {
      for (let done = 0; done < bytes.length;) {
        try {
          done += fs.writeSync(fd, bytes, done, bytes.length - done);
        } catch (error) {
          if (error.code !== "EAGAIN")
            return error.code || "EIO";
          pause(10);
        }
      }
      return null;
    };

    createComplessi({
      host: {
        environment: () => process.env,
        isTerminal: () => false,
        read,
        write,
        wait: () => "ended",
        columns: () => 80,
        rows: () => 24,
      },
      printErr: (text) => write(2, Buffer.from(text + "\n")),
    });
  })();
}
