// The console double built as WebAssembly, through the navigator.serial stand-in, in node:
// the same answers the program gives on a pseudo-terminal.
//   node serialstandin_test.mjs BUILD_DIR   (the folder with consoledouble-wasm.js and serialstandin.mjs)
import assert from 'node:assert/strict';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const dir = process.argv[2];
const {default: createConsoleDouble} = await import(pathToFileURL(path.join(dir, 'consoledouble-wasm.js')).href);
const {createSerialStandIn} = await import(pathToFileURL(path.join(dir, 'serialstandin.mjs')).href);

const decoder = new TextDecoder('latin1');

// Reads until the text ends with `suffix`; the error, if the stream errors first.
async function readUntil(reader, suffix) {
    let text = '';
    const deadline = Date.now() + 5000;
    while (!text.endsWith(suffix) && Date.now() < deadline) {
        const timeout = new Promise((resolve) => setTimeout(() => resolve({timedOut: true}), 200));
        const result = await Promise.race([reader.read(), timeout]);
        if (result.timedOut)
            continue;
        if (result.done)
            break;
        text += decoder.decode(result.value);
    }
    return text;
}

async function openPort(words) {
    const serial = await createSerialStandIn(createConsoleDouble, words);
    const port = await serial.requestPort();
    await port.open({baudRate: 115200});
    return {port, reader: port.readable.getReader(), writer: port.writable.getWriter()};
}

const tests = {
    async answers() {
        const {reader, writer} = await openPort([]);
        await writer.write(new TextEncoder().encode('\r? 1+1\r'));
        assert.equal(await readUntil(reader, ' 2\r\n> '), '\r\n> ? 1+1\r\n 2\r\n> ');
        await writer.write('? mm.i2c\r');
        assert.equal(await readUntil(reader, '> '), '? mm.i2c\r\n 0\r\n> ');
    },

    async chip() {
        const {reader, writer} = await openPort(['--current', '10', '--bus', '12', '--shunt', '0.002']);
        const lines = [
            ['setpin gp0,gp1,i2c:i2c open 400,1000', ''],
            ['i2c write &h40,0,3,5,&h0a,&h00:? mm.i2c', ' 0\r\n'],
        ];
        for (const [line, answer] of lines) {
            await writer.write(line + '\r');
            assert.equal(await readUntil(reader, '> '), line + '\r\n' + answer + '> ');
        }
        await new Promise((resolve) => setTimeout(resolve, 10)); // a conversion with the new calibration
        const read = 'dim r%(1):i2c write &h40,0,1,4:i2c read &h40,0,2,r%():? r%(0)*256+r%(1)';
        await writer.write(read + '\r');
        assert.equal(await readUntil(reader, '> '), read + '\r\n 10000\r\n> ');
    },

    async brokenConnection() {
        const {reader, writer} = await openPort(['--drop-in-answer', '1']);
        await writer.write('? 123456\r');
        let text = '';
        await assert.rejects(async () => {
            for (;;) {
                const {value, done} = await reader.read();
                if (done)
                    break;
                text += decoder.decode(value);
            }
        }, {name: 'NetworkError'});
        assert.equal(text, '? 123456\r\n 12');
    },

    async refusedOptions() {
        await assert.rejects(createSerialStandIn(createConsoleDouble, ['--shunt', '0']), /console double: .*shunt/);
        await assert.rejects(createSerialStandIn(createConsoleDouble, ['--pty']), /unknown option: --pty/);
    },
};

let failed = 0;
for (const [name, test] of Object.entries(tests)) {
    try {
        await test();
        console.log('ok', name);
    } catch (error) {
        failed += 1;
        console.log('FAILED', name, error);
    }
}
console.log(`${Object.keys(tests).length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
