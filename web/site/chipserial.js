"use strict";
// The Pico's console over Web Serial, for the chip page: the port the user picks, and the
// console session in the core (velmora_chip_*) pumped as the window's link pumps it for a
// serial port: the port's bytes handed in with the time (performance.now()), the session's
// bytes written out, and a timer for its next deadline. What the Pico sends reaches the page
// only as the session's results and transcript.
const ChipSerial = (() => {
  // WebMite's USB console runs at any rate the host sets; 115200 is its documented default.
  const kBaudRate = 115200;

  // The core's chip entry points, JSON in and out.
  function sessionCalls(module) {
    const json = (pointer) => JSON.parse(module.UTF8ToString(pointer));
    const withBytes = (bytes, use) => {
      const buffer = module._malloc(Math.max(1, bytes.length));
      try {
        module.HEAPU8.set(bytes, buffer);
        return use(buffer, bytes.length);
      } finally {
        module._free(buffer);
      }
    };
    const encoder = new TextEncoder();
    return {
      open: () => module._velmora_chip_open(),
      received: (bytes, now) =>
        withBytes(bytes, (buffer, length) => module._velmora_chip_received(buffer, length, now)),
      tick: (now) => module._velmora_chip_tick(now),
      lost: (now) => module._velmora_chip_lost(now),
      request: (request, now) => withBytes(encoder.encode(JSON.stringify(request)),
        (buffer, length) => json(module._velmora_chip_request(buffer, length, now))),
      pump: () => json(module._velmora_chip_pump()),
    };
  }

  // One port at a time. `listener` hears every pump: {results, transcript, busy}, and
  // lost() once the port went away.
  class Link {
    constructor(module, listener) {
      this.calls = sessionCalls(module);
      this.listener = listener;
      this.port = null;
      this.reader = null;
      this.writer = null;
      this.timer = null;
    }

    get connected() { return this.port !== null; }

    // Asks the browser for the port (its chooser), opens it and starts a new session; fails
    // with the browser's error when the user chose none or the port would not open.
    async connect() {
      const port = await navigator.serial.requestPort();
      await port.open({ baudRate: kBaudRate });
      this.port = port;
      this.writer = port.writable.getWriter();
      this.calls.open();
      this.readAll(port);
      return port.getInfo ? port.getInfo() : {};
    }

    async readAll(port) {
      const reader = port.readable.getReader();
      this.reader = reader;
      try {
        for (;;) {
          const { value, done } = await reader.read();
          if (done)
            break;
          if (value && value.length) {
            this.calls.received(value, performance.now());
            this.pump();
          }
        }
      } catch (error) {
        // unplugged, or the device failed: below, as any end of the stream
      }
      if (this.port === port)
        this.lose();
    }

    // Starts a request ({action: "read", address, ...}); gives the core's answer: error null
    // when it started, else why not and the field at fault (option).
    request(request) {
      const answer = this.calls.request(request, performance.now());
      if (this.port)
        this.pump();
      return answer;
    }

    pump() {
      const state = this.calls.pump();
      if (state.outgoing && this.writer) {
        const bytes = Uint8Array.from(state.outgoing, (c) => c.charCodeAt(0));
        this.writer.write(bytes).catch(() => this.lose());
      }
      clearTimeout(this.timer);
      this.timer = null;
      if (state.deadline !== null && this.port) {
        this.timer = setTimeout(() => {
          this.calls.tick(performance.now());
          this.pump();
        }, Math.max(0, state.deadline - performance.now()));
      }
      this.listener.pumped(state);
    }

    // The port failed or went away: the request in progress fails with the session's
    // message, and the page forgets the port.
    lose() {
      if (!this.port)
        return;
      this.calls.lost(performance.now());
      this.forget();
      this.pump();
      this.listener.lost();
    }

    forget() {
      const { port, reader, writer } = this;
      this.port = this.reader = this.writer = null;
      clearTimeout(this.timer);
      this.timer = null;
      return { port, reader, writer };
    }

    // Closes the port; the Pico keeps running whatever it ran.
    async disconnect() {
      if (!this.port)
        return;
      this.calls.lost(performance.now());
      const { port, reader, writer } = this.forget();
      try {
        await reader.cancel();
        reader.releaseLock();
        writer.releaseLock();
        await port.close();
      } catch (error) {
        // closed already
      }
      this.pump();
    }
  }

  return {
    available: () => "serial" in navigator && !!navigator.serial,
    Link,
  };
})();
