// A stand-in for the browser's navigator.serial whose one port is the console double, built
// as WebAssembly (consoledouble-wasm.js): a page's tests put it where the page looks for
// navigator.serial, and the page talks to the same double that velmora-cli's tests reach on a
// pseudo-terminal. The double runs on performance.now(); like a Pico, it keeps running while
// the port is closed, and what it sends then is lost.
//
//   import createConsoleDouble from './consoledouble-wasm.js';
//   const serial = await createSerialStandIn(createConsoleDouble, ['--current', '2.5']);
//   const port = await serial.requestPort();
//   await port.open({baudRate: 115200});
//
// The words are console_double's options for the double (the chip, the circuit, the faults).
// A broken-connection fault errors the port's readable stream as a lost USB device does.

const encoder = new TextEncoder();

function withBytes(module, bytes, use) {
    const address = module._malloc(Math.max(1, bytes.length));
    module.HEAPU8.set(bytes, address);
    try {
        return use(address);
    } finally {
        module._free(address);
    }
}

class StandInPort {
    constructor(module, handle) {
        this._module = module;
        this._handle = handle;
        this._reader = null; // the readable stream's controller while the port is open
        this._timer = null;
        this.readable = null;
        this.writable = null;
        this._lost = false;
    }

    // The Raspberry Pi Pico's USB vendor and product IDs.
    getInfo() {
        return {usbVendorId: 0x2e8a, usbProductId: 0x000a};
    }

    async open(options) {
        if (!options || typeof options.baudRate !== 'number')
            throw new TypeError('open() needs a baudRate');
        if (this.readable)
            throw new DOMException('The port is already open.', 'InvalidStateError');
        if (this._lost)
            throw new DOMException('The device has been lost.', 'NetworkError');
        this._pump(); // what was sent while closed is gone
        this.readable = new ReadableStream({
            start: (controller) => {
                this._reader = controller;
            },
            // A lost device errors the stream once what it sent before is read.
            pull: (controller) => {
                if (this._lost)
                    controller.error(new DOMException('The device has been lost.', 'NetworkError'));
            },
            cancel: () => {
                this._reader = null;
            },
        });
        this.writable = new WritableStream({
            write: (chunk) => {
                const bytes = typeof chunk === 'string' ? encoder.encode(chunk) : new Uint8Array(chunk);
                withBytes(this._module, bytes, (address) =>
                    this._module._cd_receive(this._handle, address, bytes.length, performance.now()));
                this._pump();
            },
        });
        this._pump();
    }

    async close() {
        if (this._timer !== null)
            clearTimeout(this._timer);
        this._timer = null;
        if (this._reader) {
            try {
                this._reader.close();
            } catch (e) {
                // already errored or closed
            }
        }
        this._reader = null;
        this.readable = null;
        this.writable = null;
    }

    _pump() {
        const module = this._module;
        const now = performance.now();
        const length = module._cd_poll(this._handle, now);
        const address = module._cd_polled();
        const bytes = module.HEAPU8.slice(address, address + length);
        if (this._reader && bytes.length > 0)
            this._reader.enqueue(bytes);
        if (module._cd_dropped(this._handle)) {
            this._lost = true;
            if (this._reader && this._reader.desiredSize > 0)
                this._reader.error(new DOMException('The device has been lost.', 'NetworkError'));
            return;
        }
        if (this._timer !== null)
            clearTimeout(this._timer);
        this._timer = null;
        const next = module._cd_next_wakeup(this._handle);
        if (next >= 0 && this.readable)
            this._timer = setTimeout(() => this._pump(), Math.max(0, next - now));
    }
}

export async function createSerialStandIn(createConsoleDouble, words = []) {
    const module = await createConsoleDouble();
    const joined = encoder.encode(words.map((word) => word + '\0').join(''));
    const handle = withBytes(module, joined, (address) => module._cd_create(address, joined.length, performance.now()));
    if (!handle)
        throw new Error('console double: ' + module.UTF8ToString(module._cd_error()));
    const port = new StandInPort(module, handle);
    return {
        requestPort: async () => port,
        getPorts: async () => [port],
        addEventListener: () => {},
        removeEventListener: () => {},
    };
}
