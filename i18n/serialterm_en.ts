<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>用 serialterm --help 查看可用的选项。</source>
        <translation>Run serialterm --help to see the available options.</translation>
    </message>
    <message>
        <source>串口调试终端：打开串口，发送文本或十六进制命令，显示并记录设备返回的数据。</source>
        <translation>Serial port debugging terminal: opens a serial port, sends text or hexadecimal commands, shows and logs the data the device returns.</translation>
    </message>
    <message>
        <source>显示本帮助并退出。</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>显示版本并退出。</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>启动时选择的串口，例如 ttyUSB0、/dev/ttyACM0 或 COM1。</source>
        <translation>The serial port to select at start, e.g. ttyUSB0, /dev/ttyACM0 or COM1.</translation>
    </message>
    <message>
        <source>波特率（正整数），与 --port 一起使用。</source>
        <translation>The baud rate (a positive integer); use with --port.</translation>
    </message>
    <message>
        <source>窗口显示后立即启动串口，与 --port 一起使用。</source>
        <translation>Open the port as soon as the window shows; use with --port.</translation>
    </message>
    <message>
        <source>界面语言：zh（中文）或 en（英文）；默认随系统区域设置。</source>
        <translation>Interface language: zh (Chinese) or en (English); by default the system locale decides.</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>Unexpected arguments: %1</translation>
    </message>
    <message>
        <source>--port 需要一个串口名。</source>
        <translation>--port needs a serial port name.</translation>
    </message>
    <message>
        <source>波特率须为正整数：%1</source>
        <translation>The baud rate must be a positive integer: %1</translation>
    </message>
    <message>
        <source>--baud 和 --open 须与 --port 一起使用。</source>
        <translation>--baud and --open must be used with --port.</translation>
    </message>
    <message>
        <source>不支持的界面语言：%1（可选 zh 或 en）</source>
        <translation>Unsupported interface language: %1 (zh or en)</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>Usage: %1</translation>
    </message>
</context>
<context>
    <name>app::About</name>
    <message>
        <source>版本：2.16.0.10126</source>
        <translation>Version: 2.16.0.10126</translation>
    </message>
    <message>
        <source>本软件按“现状”提供，不附带任何明示或暗示的担保。</source>
        <translation>This software is provided “as is”, without warranty of any kind, express or implied.</translation>
    </message>
</context>
<context>
    <name>app::AutoSend</name>
    <message>
        <source>请先开启串口！</source>
        <translation>Please open the serial port first!</translation>
    </message>
</context>
<context>
    <name>app::Controls</name>
    <message>
        <source>换行符</source>
        <translation>Line ending</translation>
    </message>
</context>
<context>
    <name>app::DataFiles</name>
    <message>
        <source>无法创建文件夹“%1”。</source>
        <translation>Unable to create the folder “%1”.</translation>
    </message>
    <message>
        <source>无法保存文件“%1”：没有写入权限。</source>
        <translation>Unable to save the file “%1”: no write permission.</translation>
    </message>
    <message>
        <source>无法保存文件“%1”：%2</source>
        <translation>Unable to save the file “%1”: %2</translation>
    </message>
</context>
<context>
    <name>app::FileSendDialog</name>
    <message>
        <source>发送文件</source>
        <translation>Send File</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>发送进度</source>
        <translation>Send progress</translation>
    </message>
    <message>
        <source>已发送、速率和剩余时间</source>
        <translation>Sent, rate and time left</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>取消发送文件</source>
        <translation>Cancel the file send</translation>
    </message>
    <message>
        <source>文件：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>进度：</source>
        <translation>Progress:</translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>Status:</translation>
    </message>
</context>
<context>
    <name>app::FileSendRules</name>
    <message>
        <source>已发送 %1 / %2，速率 %3，剩余时间 %4</source>
        <translation>Sent %1 / %2, rate %3, time left %4</translation>
    </message>
    <message>
        <source>[文件] %1（%2 字节）</source>
        <translation>[File] %1 (%2 bytes)</translation>
    </message>
    <message>
        <source>%1，已发送 %2 / %3 字节。</source>
        <translation>%1, %2 / %3 bytes sent.</translation>
    </message>
    <message>
        <source>文件发送完成：%1，%2 字节。</source>
        <translation>File sent: %1, %2 bytes.</translation>
    </message>
    <message>
        <source>文件发送已取消：</source>
        <translation>File send cancelled: </translation>
    </message>
    <message>
        <source>文件发送中断，串口已关闭：</source>
        <translation>File send interrupted, the port was closed: </translation>
    </message>
    <message>
        <source>文件发送中断，串口出错或设备已断开：</source>
        <translation>File send interrupted, port error or device disconnected: </translation>
    </message>
    <message>
        <source>文件发送中断，读取文件出错：</source>
        <translation>File send interrupted, error reading the file: </translation>
    </message>
    <message>
        <source>发送文件…</source>
        <translation>Send File…</translation>
    </message>
    <message>
        <source>无法读取文件“%1”，文件未发送！</source>
        <translation>Unable to read the file “%1”; the file was not sent!</translation>
    </message>
</context>
<context>
    <name>app::LineEndings</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>换行符：</source>
        <translation>Line ending:</translation>
    </message>
    <message>
        <source>TXT模式下，发送区和指令窗口的文本中每个换行按此发送。</source>
        <translation>In TXT mode, every line break of the send pane&apos;s and the command window&apos;s text is sent as this.</translation>
    </message>
</context>
<context>
    <name>app::LineTexts</name>
    <message>
        <source>开</source>
        <translation>on</translation>
    </message>
    <message>
        <source>关</source>
        <translation>off</translation>
    </message>
    <message>
        <source>%1 %2（实际为 %3）</source>
        <translation>%1 %2 (actually %3)</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>data bits</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>parity</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>stop bits</translation>
    </message>
    <message>
        <source>硬件流控</source>
        <translation>hardware flow control</translation>
    </message>
    <message>
        <source>XON/XOFF发送流控</source>
        <translation>XON/XOFF output flow control</translation>
    </message>
    <message>
        <source>XON/XOFF接收流控</source>
        <translation>XON/XOFF input flow control</translation>
    </message>
    <message>
        <source>接收校验检查</source>
        <translation>input parity check</translation>
    </message>
    <message>
        <source>串口驱动未接受：</source>
        <translation>Not accepted by the serial driver: </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>溢出</source>
        <translation>overrun</translation>
    </message>
    <message>
        <source>缓冲区溢出</source>
        <translation>buffer overrun</translation>
    </message>
    <message>
        <source>校验错误</source>
        <translation>parity error</translation>
    </message>
    <message>
        <source>帧错误</source>
        <translation>framing error</translation>
    </message>
    <message>
        <source>%1 %2 次</source>
        <translation>%1 ×%2</translation>
    </message>
    <message>
        <source>接收错误：</source>
        <translation>Receive errors: </translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>app::ModemLinesRow</name>
    <message>
        <source>勾选时%1为有效电平</source>
        <translation>When ticked, %1 is at its active level</translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Break时长</source>
        <translation>Break length</translation>
    </message>
    <message>
        <source>发送Break</source>
        <translation>Send Break</translation>
    </message>
    <message>
        <source>将发送线保持在间隔(Break)状态，时长由左侧设定</source>
        <translation>Holds the transmit line in the break state for the length set on the left</translation>
    </message>
    <message>
        <source>%1：有效</source>
        <translation>%1: active</translation>
    </message>
    <message>
        <source>%1：无效</source>
        <translation>%1: inactive</translation>
    </message>
    <message>
        <source>发送Break失败：串口未打开或上一个Break尚未结束</source>
        <translation>Break failed: the port is not open or the previous break has not ended</translation>
    </message>
    <message>
        <source>发送Break失败：设备不支持</source>
        <translation>Break failed: the device does not support it</translation>
    </message>
    <message>
        <source>Break已中止：串口已停止</source>
        <translation>Break aborted: the port was stopped</translation>
    </message>
    <message>
        <source>已发送Break：%1 毫秒</source>
        <translation>Break sent: %1 ms</translation>
    </message>
    <message>
        <source>不可用</source>
        <translation>Unavailable</translation>
    </message>
</context>
<context>
    <name>app::PortListView</name>
    <message>
        <source>演示设备 · Modbus 从站</source>
        <translation>Demo device · Modbus slave</translation>
    </message>
    <message>
        <source>演示设备 · 回显</source>
        <translation>Demo device · Echo</translation>
    </message>
</context>
<context>
    <name>app::PortTexts</name>
    <message>
        <source>
原因：串口设备 %1 不存在。</source>
        <translation>
Reason: the serial device %1 does not exist.</translation>
    </message>
    <message>
        <source>
原因：串口 %1 已被其他程序占用。</source>
        <translation>
Reason: the port %1 is in use by another program.</translation>
    </message>
    <message>
        <source>串口打开错误，没有访问串口 %1 的权限！
请把当前用户加入 dialout 组（sudo usermod -aG dialout $USER），重新登录后再试。</source>
        <translation>Unable to open the serial port: you have no permission to access %1!
Add your user to the dialout group (sudo usermod -aG dialout $USER), log in again and retry.</translation>
    </message>
    <message>
        <source>
原因：%1（错误码 %2）。</source>
        <translation>
Reason: %1 (error code %2).</translation>
    </message>
    <message>
        <source>串口已断开：%1</source>
        <translation>Port disconnected: %1</translation>
    </message>
    <message>
        <source>断线自动重连：等待 %1 重新连接</source>
        <translation>Reconnect automatically: waiting for %1 to come back</translation>
    </message>
    <message>
        <source>串口已重新连接：%1</source>
        <translation>Port reconnected: %1</translation>
    </message>
    <message>
        <source>已停止等待串口重新连接</source>
        <translation>Stopped waiting for the port to come back</translation>
    </message>
    <message>
        <source>串口打开错误，请检查串口是否被占用,串口号是否正确！</source>
        <translation>Unable to open the serial port. Check that no other program is using it and that the port name is right!</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>断线自动重连：正在等待串口重新连接，点击停止等待。</source>
        <translation>Reconnect automatically: waiting for the port to come back. Click to stop waiting.</translation>
    </message>
    <message>
        <source>没有名为“%1”的演示设备。
可用的演示设备：%2。</source>
        <translation>There is no demo device named “%1”.
Demo devices: %2.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>正在连接 %1 ……</source>
        <translation>Connecting to %1 …</translation>
    </message>
    <message>
        <source>已连接 %1</source>
        <translation>Connected to %1</translation>
    </message>
    <message>
        <source>原因：%1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>无法连接网络端口 %1。</source>
        <translation>Cannot connect to the network port %1.</translation>
    </message>
    <message>
        <source>正在连接</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>演示设备已模拟拔出，%1 秒后才能再次启动。</source>
        <translation>The demo device is unplugged; it can be started again after %1 seconds.</translation>
    </message>
</context>
<context>
    <name>app::SendFileChooser</name>
    <message>
        <source>发送文件</source>
        <translation>Send File</translation>
    </message>
    <message>
        <source>全部文件(*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>app::SendLogic</name>
    <message>
        <source>请先打开串口！</source>
        <translation>Please open the serial port first!</translation>
    </message>
    <message>
        <source>发送内容不能为空！</source>
        <translation>There is nothing to send!</translation>
    </message>
    <message>
        <source>十六进制输入格式有误！</source>
        <translation>Invalid hexadecimal input!</translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation>Input Error</translation>
    </message>
    <message>
        <source>发送内容中的字符 %1 无法用 %2 编码，指令未发出！</source>
        <translation>The character %1 cannot be encoded in %2; the command was not sent!</translation>
    </message>
</context>
<context>
    <name>app::TForm1</name>
    <message>
        <source>输入错误</source>
        <translation>Input Error</translation>
    </message>
    <message>
        <source>启 动</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停 止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>启动过程中，通讯端口遇到错误。</source>
        <translation>The serial port reported an error while starting.</translation>
    </message>
    <message>
        <source>请先关闭串口！</source>
        <translation>Please close the serial port first!</translation>
    </message>
    <message>
        <source>未找到可用的%1程序，请安装以下程序之一：%2。</source>
        <translation>No %1 was found. Please install one of these programs: %2.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>记事本</source>
        <comment>the kind of program missing</comment>
        <translation>text editor</translation>
    </message>
    <message>
        <source>计算器</source>
        <comment>the kind of program missing</comment>
        <translation>calculator</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>监视区</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Port Settings</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>断线自动重连</source>
        <translation>Reconnect automatically</translation>
    </message>
    <message>
        <source>串口设备断开后，等它重新连接时按原设置自动打开。</source>
        <translation>When the serial device goes away, open it again with the same settings as soon as it comes back.</translation>
    </message>
    <message>
        <source>发送数据模式</source>
        <translation>Send Mode</translation>
    </message>
    <message>
        <source>接收数据模式</source>
        <translation>Receive Mode</translation>
    </message>
    <message>
        <source>帧分割方法</source>
        <translation>Frame Splitting</translation>
    </message>
    <message>
        <source>换行符(\n)</source>
        <translation>Line feed (\n)</translation>
    </message>
    <message>
        <source>帧间隔时间</source>
        <translation>Frame gap</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>System Messages</translation>
    </message>
    <message>
        <source>命令发送区</source>
        <translation>Command to Send</translation>
    </message>
    <message>
        <source>命令控制</source>
        <translation>Command Control</translation>
    </message>
    <message>
        <source>自动发送命令</source>
        <translation>Send automatically</translation>
    </message>
    <message>
        <source>周期：</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>最大值为9999。</source>
        <translation>At most 9999.</translation>
    </message>
    <message>
        <source>帧间隔时间：</source>
        <translation>Frame gap:</translation>
    </message>
    <message>
        <source>最大值为999.</source>
        <translation>At most 999.</translation>
    </message>
    <message>
        <source>时间戳</source>
        <translation>Time stamps</translation>
    </message>
    <message>
        <source>CRC16校验方式</source>
        <translation>CRC-16 variant</translation>
    </message>
    <message>
        <source>发 送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation>Data Management</translation>
    </message>
    <message>
        <source>设    置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>清空监视区</source>
        <translation>Clear Monitor</translation>
    </message>
    <message>
        <source>清空发送区</source>
        <translation>Clear Send Pane</translation>
    </message>
    <message>
        <source>清空计数器</source>
        <translation>Reset Counters</translation>
    </message>
    <message>
        <source>接收指令计数：</source>
        <translation>RX count:</translation>
    </message>
    <message>
        <source>发送指令计数：</source>
        <translation>TX count:</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>数据(&amp;D)</source>
        <translation>&amp;Data</translation>
    </message>
    <message>
        <source>指令(&amp;C)</source>
        <translation>&amp;Commands</translation>
    </message>
    <message>
        <source>波形发生器(&amp;W)</source>
        <translation>&amp;Wave Generators</translation>
    </message>
    <message>
        <source>设置(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>记事本</source>
        <translation>Text Editor</translation>
    </message>
    <message>
        <source>计算器</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>保存当前接收的数据</source>
        <translation>Save Received Data</translation>
    </message>
    <message>
        <source>打开已保存的接收区数据</source>
        <translation>Open Saved Received Data</translation>
    </message>
    <message>
        <source>保存当前发送的数据</source>
        <translation>Save Sent Data</translation>
    </message>
    <message>
        <source>打开已保存的发送区数据</source>
        <translation>Open Saved Sent Data</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>官方博客</source>
        <translation>Blog</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>打开指令窗口</source>
        <translation>Open Command Window</translation>
    </message>
    <message>
        <source>正弦波发生器</source>
        <translation>Sine Wave Generator</translation>
    </message>
    <message>
        <source>余弦波发生器</source>
        <translation>Cosine Wave Generator</translation>
    </message>
    <message>
        <source>字符编码方式</source>
        <translation>Character Encoding</translation>
    </message>
    <message>
        <source>长度单位换算</source>
        <translation>Length Unit Converter</translation>
    </message>
    <message>
        <source>勾选后“+CRC16”先加低字节（Modbus RTU 的顺序）。</source>
        <translation>When ticked, “+CRC16” appends the low byte first (the Modbus RTU order).</translation>
    </message>
    <message>
        <source>查找(&amp;F)…</source>
        <translation>&amp;Find…</translation>
    </message>
    <message>
        <source>在监视区中查找（监视区内按 Ctrl+F）</source>
        <translation>Find in the monitor (Ctrl+F in the monitor)</translation>
    </message>
    <message>
        <source>暂停显示</source>
        <translation>Pause view</translation>
    </message>
    <message>
        <source>监视区暂停滚动和追加；接收、计数和记录照常进行，取消后补上暂停期间收到的数据。</source>
        <translation>The monitor stops scrolling and adding entries; receiving, counting and logging go on, and what arrived meanwhile is shown when unticked.</translation>
    </message>
    <message>
        <source>十六进制转储</source>
        <translation>Hex dump</translation>
    </message>
    <message>
        <source>HEX接收模式下，每帧按偏移、16个字节和ASCII列分行显示；记录的数据不变。</source>
        <translation>In HEX receive mode, each frame is shown in lines of offset, 16 bytes and ASCII column; the logged data stays the same.</translation>
    </message>
    <message>
        <source>串口与显示设置</source>
        <translation>Port and display settings</translation>
    </message>
    <message>
        <source>数据曲线</source>
        <translation>Data Plot</translation>
    </message>
</context>
<context>
    <name>app::TForm5</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>本程序不检查更新；在 Linux 上请通过软件包管理器更新。</source>
        <translation>This program does not check for updates; on Linux, update it through the package manager.</translation>
    </message>
</context>
<context>
    <name>app::WriteReports</name>
    <message>
        <source>发送失败：串口未打开，指令未发出。</source>
        <translation>Send failed: the port is not open; the command was not sent.</translation>
    </message>
    <message>
        <source>发送失败：串口出错或设备已断开，指令未发出。请停止后重新启动串口。</source>
        <translation>Send failed: port error or device disconnected; the command was not sent. Stop the port and start it again.</translation>
    </message>
    <message>
        <source>发送失败：发送队列已满，串口来不及发出，指令未发出。</source>
        <translation>Send failed: the send queue is full and the port cannot keep up; the command was not sent.</translation>
    </message>
    <message>
        <source>发送失败：指令过长，超过发送队列的上限（%1 KB 或 %2 个请求），未发出。</source>
        <translation>Send failed: the command exceeds the send queue limit (%1 KB or %2 requests); not sent.</translation>
    </message>
    <message>
        <source>发送失败：指令无效，未发出。</source>
        <translation>Send failed: invalid command; not sent.</translation>
    </message>
    <message>
        <source>串口发送已恢复。</source>
        <translation>Sending has resumed.</translation>
    </message>
    <message>
        <source>串口发送阻塞：%1 秒内没有发出任何数据，请检查设备、连线和流控设置。</source>
        <translation>Sending is blocked: nothing went out for %1 s. Check the device, the cable and the flow control settings.</translation>
    </message>
    <message>
        <source>发送阻塞</source>
        <translation>Send blocked</translation>
    </message>
</context>
<context>
    <name>comm::NetworkAddress</name>
    <message>
        <source>
网络端口的写法：%1://主机:端口，例如 %1://192.168.1.10:4001。</source>
        <translation>
A network port is written %1://host:port, for example %1://192.168.1.10:4001.</translation>
    </message>
    <message>
        <source>网络端口名 &quot;%1&quot; 缺少主机或端口号。</source>
        <translation>The network port name &quot;%1&quot; lacks a host or a port number.</translation>
    </message>
    <message>
        <source>网络端口名 &quot;%1&quot; 的主机 &quot;%2&quot; 无效。</source>
        <translation>The host &quot;%2&quot; of the network port name &quot;%1&quot; is not valid.</translation>
    </message>
    <message>
        <source>网络端口名 &quot;%1&quot; 的端口号 &quot;%2&quot; 无效：端口号是 1 到 65535 之间的整数。</source>
        <translation>The port number &quot;%2&quot; of the network port name &quot;%1&quot; is not valid: a port number is a whole number from 1 to 65535.</translation>
    </message>
</context>
<context>
    <name>comm::NetworkConnect</name>
    <message>
        <source>找不到主机 %1（%2）。请检查主机名是否写对、网络是否连通。</source>
        <translation>Host %1 not found (%2). Check the host name and the network connection.</translation>
    </message>
    <message>
        <source>连接 %1 超时：%2 秒内没有应答。请检查地址和端口，以及服务器是否在运行。</source>
        <translation>Connecting to %1 timed out: no answer within %2 seconds. Check the address and port, and whether the server is running.</translation>
    </message>
    <message>
        <source>无法连接 %1：%2。请检查端口号，以及服务器是否在运行。</source>
        <translation>Cannot connect to %1: %2. Check the port number, and whether the server is running.</translation>
    </message>
</context>
<context>
    <name>comm::NetworkDevice</name>
    <message>
        <source>发送失败：%1。</source>
        <translation>Sending failed: %1.</translation>
    </message>
    <message>
        <source>%1 关闭了连接。</source>
        <translation>%1 closed the connection.</translation>
    </message>
    <message>
        <source>与 %1 的连接中断：%2。</source>
        <translation>The connection to %1 broke: %2.</translation>
    </message>
    <message>
        <source>与 %1 的连接中断。</source>
        <translation>The connection to %1 broke.</translation>
    </message>
</context>
<context>
    <name>commands::TForm9</name>
    <message>
        <source>协议文件(*.cmdt);;全部文件(*.*)</source>
        <translation>Command sets (*.cmdt);;All files (*.*)</translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation>Input Error</translation>
    </message>
    <message>
        <source>指令控制</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>自动发送</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>周期：</source>
        <translation>Every</translation>
    </message>
    <message>
        <source>循环使能</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>导入指令表</source>
        <translation>Import Table</translation>
    </message>
    <message>
        <source>导出指令表</source>
        <translation>Export Table</translation>
    </message>
    <message>
        <source>发送数据模式：</source>
        <translation>Send mode:</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>请先打开串口！</source>
        <translation>Please open the serial port first!</translation>
    </message>
    <message>
        <source>发送内容不能为空！</source>
        <translation>There is nothing to send!</translation>
    </message>
    <message>
        <source>十六进制输入格式有误！</source>
        <translation>Invalid hexadecimal input!</translation>
    </message>
    <message>
        <source>勾选后各行的“+CRC16”先加低字节（Modbus RTU 的顺序）。</source>
        <translation>When ticked, each row&apos;s “+CRC16” appends the low byte first (the Modbus RTU order).</translation>
    </message>
</context>
<context>
    <name>core::ApplicationTitle</name>
    <message>
        <source>Tavric串口调示工具 2021春季版</source>
        <translation>Tavric Serial Debugging Tool, Spring 2021 Edition</translation>
    </message>
</context>
<context>
    <name>core::ChecksumCommands</name>
    <message>
        <source>十六进制输入格式有误！</source>
        <translation>Invalid hexadecimal input!</translation>
    </message>
    <message>
        <source>不支持的CRC校验方式：“%1”</source>
        <translation>Unsupported CRC variant: “%1”</translation>
    </message>
    <message>
        <source>发送内容不能为空！</source>
        <translation>There is nothing to send!</translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>信息提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>datalog::BiffWorkbookWriter</name>
    <message>
        <source>工作表位置计算有误。</source>
        <translation>Internal error: wrong worksheet position.</translation>
    </message>
</context>
<context>
    <name>datalog::CompoundFileWriter</name>
    <message>
        <source>工作簿大小 %1 字节超出 Excel 97-2003 文件的范围。</source>
        <translation>The workbook size of %1 bytes is beyond what an Excel 97-2003 file can hold.</translation>
    </message>
    <message>
        <source>工作簿数据超出预计大小。</source>
        <translation>The workbook data is larger than expected.</translation>
    </message>
    <message>
        <source>工作簿数据少于预计大小。</source>
        <translation>The workbook data is smaller than expected.</translation>
    </message>
</context>
<context>
    <name>datalog::LogDatabase</name>
    <message>
        <source>本次运行不记录接收数据。</source>
        <translation>Received data will not be logged in this session.</translation>
    </message>
    <message>
        <source>日志文件“%1”不是数据库文件，%2</source>
        <translation>The log file “%1” is not a database file. %2</translation>
    </message>
    <message>
        <source>日志文件“%1”正被其他程序占用，%2</source>
        <translation>The log file “%1” is in use by another program. %2</translation>
    </message>
    <message>
        <source>无法打开日志文件“%1”：%2。%3</source>
        <translation>Unable to open the log file “%1”: %2. %3</translation>
    </message>
    <message>
        <source>日志文件“%1”中没有数据表 Products2，%2</source>
        <translation>The log file “%1” has no table Products2. %2</translation>
    </message>
    <message>
        <source>数据记录失败：%1</source>
        <translation>Logging failed: %1</translation>
    </message>
    <message>
        <source>日志数据库未打开，无法清空数据。</source>
        <translation>The log database is not open; nothing can be cleared.</translation>
    </message>
</context>
<context>
    <name>datalog::LogQuery</name>
    <message>
        <source>请输入要载入的最新记录数（0 到 65536）！</source>
        <translation>Please enter how many of the latest records to load (0 to 65536)!</translation>
    </message>
    <message>
        <source>最新记录数“%1”无效：请输入 0 到 65536 之间的整数！</source>
        <translation>Invalid number of records “%1”: please enter a whole number from 0 to 65536!</translation>
    </message>
    <message>
        <source>清空数据失败：%1</source>
        <translation>Clearing the data failed: %1</translation>
    </message>
</context>
<context>
    <name>datalog::TForm4</name>
    <message>
        <source>信息提示：</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation>Input Error</translation>
    </message>
    <message>
        <source>此文件已经存在，是否覆盖？</source>
        <translation>This file already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>数据导出完毕！</source>
        <translation>Export finished!</translation>
    </message>
    <message>
        <source>
其中 %1 个单元格的内容超过 32767 个字符，已截断。</source>
        <translation>
%1 cells held more than 32767 characters and were cut short.</translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation>Data Management</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>检索参数</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>最新记录：</source>
        <translation>Latest records:</translation>
    </message>
    <message>
        <source>检索区间</source>
        <translation>Time Range</translation>
    </message>
    <message>
        <source>起始时间：</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>终止时间：</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>载入数据</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>刷新数据</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>数据库未打开，无法访问记录数据！</source>
        <translation>The database is not open; the records cannot be read!</translation>
    </message>
    <message>
        <source>此操作会清空当前所选定表中所有数据，是否执行此操作？</source>
        <translation>This deletes all data in the selected table. Do you want to continue?</translation>
    </message>
    <message>
        <source>重大操作:</source>
        <translation>Irreversible Operation</translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation>System Message</translation>
    </message>
</context>
<context>
    <name>datalog::TableExport</name>
    <message>
        <source>Excel 工作表(*.xls)</source>
        <translation>Excel 97-2003 Workbook (*.xls)</translation>
    </message>
    <message>
        <source>CSV 文件(*.csv)</source>
        <translation>CSV File (*.csv)</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Excel Workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>无法保存文件“%1”：%2</source>
        <translation>Unable to save the file “%1”: %2</translation>
    </message>
    <message>
        <source>文件夹不存在。</source>
        <translation>the folder does not exist.</translation>
    </message>
    <message>
        <source>文件夹不可写。</source>
        <translation>the folder is not writable.</translation>
    </message>
    <message>
        <source>文件只读或不是普通文件。</source>
        <translation>the file is read-only or not a regular file.</translation>
    </message>
    <message>
        <source>无法创建工作簿。</source>
        <translation>Unable to create the workbook.</translation>
    </message>
    <message>
        <source>无法创建工作表。</source>
        <translation>Unable to create the worksheet.</translation>
    </message>
    <message>
        <source>记录数超出工作表的行数。</source>
        <translation>There are more records than a worksheet has rows.</translation>
    </message>
</context>
<context>
    <name>generators::GeneratorWindow</name>
    <message>
        <source>输入错误</source>
        <translation>Input Error</translation>
    </message>
    <message>
        <source>数值宽度必须是 %1 到 %2 之间的整数！</source>
        <translation>The value width must be a whole number from %1 to %2!</translation>
    </message>
    <message>
        <source>正弦波发生器</source>
        <translation>Sine Wave Generator</translation>
    </message>
    <message>
        <source>余弦波发生器</source>
        <translation>Cosine Wave Generator</translation>
    </message>
    <message>
        <source>峰  峰  值：</source>
        <translation>Peak to peak:</translation>
    </message>
    <message>
        <source>采样间隔：</source>
        <translation>Sample step:</translation>
    </message>
    <message>
        <source>度</source>
        <translation>degrees</translation>
    </message>
    <message>
        <source>触发周期：</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>数值宽度：</source>
        <translation>Value width:</translation>
    </message>
    <message>
        <source>字节</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>帧头：</source>
        <translation>Header:</translation>
    </message>
    <message>
        <source>格式化</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>帧尾：</source>
        <translation>Trailer:</translation>
    </message>
    <message>
        <source>命令：</source>
        <translation>Command:</translation>
    </message>
    <message>
        <source>生成命令样例</source>
        <translation>Sample Command</translation>
    </message>
    <message>
        <source>运  行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>停  止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>退  出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>请先打开串口！</source>
        <translation>Please open the serial port first!</translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>触发周期不能为负数！</source>
        <translation>The period cannot be negative!</translation>
    </message>
    <message>
        <source>16进制输入格式有误！</source>
        <translation>Invalid hexadecimal input!</translation>
    </message>
    <message>
        <source>十六进制输入格式有误！</source>
        <translation>Invalid hexadecimal input!</translation>
    </message>
</context>
<context>
    <name>monitor::FindBar</name>
    <message>
        <source>查找栏</source>
        <translation>Find bar</translation>
    </message>
    <message>
        <source>查找内容</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>HEX接收模式下，十六进制字节（如 0A0D 或 0A 0D）按字节查找。</source>
        <translation>In HEX receive mode, hexadecimal bytes (such as 0A0D or 0A 0D) are searched for as bytes.</translation>
    </message>
    <message>
        <source>查找(&amp;N)：</source>
        <translation>Fi&amp;nd:</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>查找上一个</source>
        <translation>Find previous</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>查找下一个</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>匹配数</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>第 100000 / 100000 处</source>
        <translation>100000 of 100000</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关闭查找栏</source>
        <translation>Close the find bar</translation>
    </message>
    <message>
        <source>未找到</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>第 %1 / %2 处</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>共 %1 处</source>
        <translation>%1 matches</translation>
    </message>
</context>
<context>
    <name>monitor::MonitorPane</name>
    <message>
        <source>（已省略较早的 %1 条记录）</source>
        <translation>(%1 earlier entries omitted)</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>全选(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
</context>
<context>
    <name>plot::HexFieldEditor</name>
    <message>
        <source>HEX 模式：每条曲线的字段</source>
        <translation>HEX mode: each curve&apos;s field</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>显示此曲线</source>
        <translation>Show this curve</translation>
    </message>
    <message>
        <source>字节偏移</source>
        <translation>Byte offset</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>字节序</source>
        <translation>Byte order</translation>
    </message>
    <message>
        <source>小端（低字节在前）</source>
        <translation>Little endian (low byte first)</translation>
    </message>
    <message>
        <source>大端（高字节在前）</source>
        <translation>Big endian (high byte first)</translation>
    </message>
    <message>
        <source>有符号</source>
        <translation>Signed</translation>
    </message>
    <message>
        <source>曲线：</source>
        <translation>Curve:</translation>
    </message>
    <message>
        <source>偏移：</source>
        <translation>Offset:</translation>
    </message>
    <message>
        <source>宽度：</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>字节序：</source>
        <translation>Byte order:</translation>
    </message>
</context>
<context>
    <name>plot::PlotCanvas</name>
    <message>
        <source>曲线%1</source>
        <translation>Curve %1</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
</context>
<context>
    <name>plot::PlotWindow</name>
    <message>
        <source>数据曲线</source>
        <translation>Data Plot</translation>
    </message>
    <message>
        <source>数据曲线图</source>
        <translation>Data plot chart</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>导出PNG…</source>
        <translation>Export PNG…</translation>
    </message>
    <message>
        <source>自动缩放</source>
        <translation>Auto scale</translation>
    </message>
    <message>
        <source>纵轴最小值</source>
        <translation>Value axis minimum</translation>
    </message>
    <message>
        <source>纵轴最大值</source>
        <translation>Value axis maximum</translation>
    </message>
    <message>
        <source>时间范围</source>
        <translation>Time range</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>最小：</source>
        <translation>Min:</translation>
    </message>
    <message>
        <source>最大：</source>
        <translation>Max:</translation>
    </message>
    <message>
        <source>时间范围：</source>
        <translation>Time range:</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>帧：%1&#x3000;点：%2</source>
        <translation>Frames: %1   Points: %2</translation>
    </message>
    <message>
        <source>&#x3000;无数值的帧：%1</source>
        <translation>   Frames without numbers: %1</translation>
    </message>
    <message>
        <source>&#x3000;不是数字的字段：%1</source>
        <translation>   Fields that are not numbers: %1</translation>
    </message>
    <message>
        <source>&#x3000;第%1列以后的字段未画出：%2</source>
        <translation>   Fields from column %1 on not drawn: %2</translation>
    </message>
    <message>
        <source>&#x3000;最小值须小于最大值，按自动缩放显示</source>
        <translation>   Minimum must be below maximum; shown auto-scaled</translation>
    </message>
    <message>
        <source>图片无法保存到“%1”。</source>
        <translation>The picture could not be saved to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>plot::PngFileDialog</name>
    <message>
        <source>导出图片</source>
        <translation>Export Picture</translation>
    </message>
    <message>
        <source>PNG 图片(*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
</context>
<context>
    <name>tools::EncodingWindow</name>
    <message>
        <source>ASCII：GBK（代码页936）；UNICODE：UTF-16LE；UTF-16BE：高字节在前。</source>
        <translation>ASCII: GBK (code page 936); UNICODE: UTF-16LE; UTF-16BE: high byte first.</translation>
    </message>
</context>
<context>
    <name>tools::TForm2</name>
    <message>
        <source>长度单位换算</source>
        <translation>Length Unit Converter</translation>
    </message>
    <message>
        <source>米儿：</source>
        <translation>Mil:</translation>
    </message>
    <message>
        <source>英寸：</source>
        <translation>Inch:</translation>
    </message>
    <message>
        <source>毫米：</source>
        <translation>Millimetre:</translation>
    </message>
    <message>
        <source>转换</source>
        <translation>Convert</translation>
    </message>
</context>
<context>
    <name>tools::TForm7</name>
    <message>
        <source>字符编码设置</source>
        <translation>Character Encoding</translation>
    </message>
    <message>
        <source>字符编码设置：</source>
        <translation>Character encoding:</translation>
    </message>
    <message>
        <source>发送数据编码方式：</source>
        <translation>Encode sent data as:</translation>
    </message>
    <message>
        <source>接收数据解码方式：</source>
        <translation>Decode received data as:</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::ChecksumCommands</name>
    <message>
        <source>CRC低字节在前</source>
        <translation>Low byte first</translation>
    </message>
</context>
<context>
    <name>ui::CloseQuestion</name>
    <message>
        <source>您将要关闭此窗口，是否继续？</source>
        <translation>You are about to close this window. Continue?</translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>ui::Launcher</name>
    <message>
        <source>找不到帮助页面，请检查程序是否完整安装（%1）。</source>
        <translation>The help page was not found; check that the program is completely installed (%1).</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>信息提示：</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>无法打开帮助页面：%1
请检查系统是否设置了默认浏览器。</source>
        <translation>Unable to open the help page: %1
Check that a default web browser is set up.</translation>
    </message>
    <message>
        <source>help/index.html</source>
        <extracomment>The help page in this language, beside the Chinese help/index.html.</extracomment>
        <translation>help/index.en.html</translation>
    </message>
</context>
</TS>
